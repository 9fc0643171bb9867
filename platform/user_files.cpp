#include "platform/user_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <pwd.h>

#include <cstdlib>
#include <ctime>
#endif

namespace {

bool fail(UserFileError* error, UserFileProblem problem, int err, const std::string& path) {
  if (error) *error = UserFileError{problem, err, path};
  return false;
}

bool failErrno(UserFileError* error, const std::string& path) {
  return fail(error, UserFileProblem::System, errno, path);
}

}  // namespace

bool ReadUserFile(const char* path, std::size_t maxBytes, std::string* bytes,
                  UserFileError* error) {
  const std::string name = path ? path : "";
  // Not blocking: a pipe or a device named by mistake must not hang the
  // program before the check below refuses it.
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return failErrno(error, name);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    return fail(error, UserFileProblem::System, err, name);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return fail(error, UserFileProblem::NotAFile, 0, name);
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    close(fd);
    return fail(error, UserFileProblem::TooLarge, 0, name);
  }
  std::string out;
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  char chunk[65536];
  for (;;) {
    // Into the string while it has room, then by chunks: a file that grew
    // since fstat is still read to its end or to the limit.
    char* into = got < out.size() ? out.data() + got : chunk;
    const std::size_t room = got < out.size() ? out.size() - got : sizeof chunk;
    const ssize_t n = read(fd, into, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      return fail(error, UserFileProblem::System, err, name);
    }
    if (n == 0) break;
    if (into == chunk) out.append(chunk, static_cast<std::size_t>(n));
    got += static_cast<std::size_t>(n);
    if (got > maxBytes) {
      close(fd);
      return fail(error, UserFileProblem::TooLarge, 0, name);
    }
  }
  close(fd);
  out.resize(got);
  if (bytes) *bytes = std::move(out);
  return true;
}

std::string UserFileErrorLine(const UserFileError& error) {
  std::string reason;
  switch (error.problem) {
    case UserFileProblem::None:
      return error.path;
    case UserFileProblem::System:
      reason = std::strerror(error.err);
      break;
    case UserFileProblem::NoHome:
      reason = "no home folder (HOME is not set)";
      break;
    case UserFileProblem::NotAFile:
      reason = "not a regular file";
      break;
    case UserFileProblem::TooLarge:
      reason = "file too large";
      break;
    case UserFileProblem::NoFreeName:
      reason = "every name for this date and time is taken";
      break;
    case UserFileProblem::NotAvailable:
      reason = "not available in this build";
      break;
  }
  return error.path.empty() ? reason : error.path + ": " + reason;
}

bool SaveUserFile(UserFolder folder, const char* stem, const char* ext, const std::string& bytes,
                  std::string* path, std::string* error) {
  UserFileError e;
  if (SaveUserFile(folder, stem, ext, bytes, path, &e)) return true;
  if (error) *error = UserFileErrorLine(e);
  return false;
}

#ifndef __EMSCRIPTEN__

namespace {

constexpr char PROGRAM_FOLDER[] = "KORVELANDE";
// user-dirs.dirs is a few lines; anything much larger is not one.
constexpr std::size_t USER_DIRS_MAX = 64 * 1024;
constexpr int MAX_NAME_TRIES = 1000;
constexpr int MAX_TEMP_TRIES = 100;

const char* nonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

bool homeFolder(std::string* home) {
  if (const char* h = nonEmptyEnv("HOME")) {
    *home = h;
    return true;
  }
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buf[4096];
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    *home = found->pw_dir;
    return true;
  }
  return false;
}

// The value of one line of user-dirs.dirs: "$HOME/yyy" or "/yyy", in double
// quotes, with backslash escapes, as the file's own format allows; nothing
// else is expanded (it is read, never run).
bool parseUserDirValue(const std::string& raw, const std::string& home, std::string* out) {
  std::string v;
  std::size_t i = 0;
  const bool quoted = !raw.empty() && raw[0] == '"';
  if (quoted) ++i;
  for (; i < raw.size(); ++i) {
    const char ch = raw[i];
    if (quoted && ch == '"') break;
    if (ch == '\\' && i + 1 < raw.size()) {
      v += raw[++i];
      continue;
    }
    if (!quoted && (ch == ' ' || ch == '\t' || ch == '#')) break;
    v += ch;
  }
  if (v.rfind("$HOME", 0) == 0 && (v.size() == 5 || v[5] == '/')) {
    v = home + v.substr(5);
  } else if (v.rfind("${HOME}", 0) == 0 && (v.size() == 7 || v[7] == '/')) {
    v = home + v.substr(7);
  }
  if (v.empty() || v[0] != '/') return false;
  *out = v;
  return true;
}

// XDG_<kind>_DIR as xdg-user-dir gives it: the file's line wins over the
// environment (the tool sources the file); a folder equal to the home
// folder means "not set".
std::string userDir(const char* variable, const std::string& home) {
  std::string found;
  if (const char* env = nonEmptyEnv(variable)) {
    if (env[0] == '/') found = env;
  }
  std::string config;
  if (const char* x = nonEmptyEnv("XDG_CONFIG_HOME"); x && x[0] == '/') {
    config = x;
  } else {
    config = home + "/.config";
  }
  std::string text;
  if (ReadUserFile((config + "/user-dirs.dirs").c_str(), USER_DIRS_MAX, &text, nullptr)) {
    const std::string key = std::string(variable) + "=";
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      start = end + 1;
      const std::size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      line.erase(0, first);
      if (line.rfind(key, 0) != 0) continue;
      std::string value;
      if (parseUserDirValue(line.substr(key.size()), home, &value)) found = value;
    }
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  if (found == home) found.clear();
  return found;
}

// mkdir -p: every missing folder of path, each made as mkdir makes it (the
// umask decides its mode).
bool makeFolders(const std::string& path, UserFileError* error) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0777) == 0) continue;
    const int err = errno;
    struct stat st {};
    if (stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    return fail(error, UserFileProblem::System, err == EEXIST ? ENOTDIR : err, part);
  }
  return true;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Gives the finished temporary file its final name unless that name exists:
// renameat2 with RENAME_NOREPLACE; where the filesystem lacks it, a hard
// link (which fails on an existing name) and the temporary's removal; where
// it has no hard links either, the name is first taken with O_EXCL and the
// file renamed over that empty file of its own. 0, or the errno (EEXIST:
// try another name).
int placeWithoutReplacing(const std::string& temp, const std::string& final) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, final.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP && err != EOPNOTSUPP) return err;
  if (link(temp.c_str(), final.c_str()) == 0) {
    unlink(temp.c_str());
    return 0;
  }
  err = errno;
  if (err != EPERM && err != ENOSYS && err != ENOTSUP && err != EOPNOTSUPP) return err;
  const int fd = open(final.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  close(fd);
  if (rename(temp.c_str(), final.c_str()) == 0) return 0;
  err = errno;
  unlink(final.c_str());
  return err;
}

void syncFolder(const std::string& folder) {
  // The new name reaches the disk too; a filesystem that cannot sync a
  // folder still has the file, so this cannot fail the save.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool UserFolderPath(UserFolder folder, std::string* path, UserFileError* error) {
  std::string home;
  if (!homeFolder(&home)) return fail(error, UserFileProblem::NoHome, 0, "");
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  const bool documents = folder == UserFolder::Documents;
  std::string base = userDir(documents ? "XDG_DOCUMENTS_DIR" : "XDG_PICTURES_DIR", home);
  if (base.empty()) base = home + (documents ? "/Documents" : "/Pictures");
  if (path) *path = base + "/" + PROGRAM_FOLDER;
  return true;
}

bool SaveFileInFolder(const std::string& folder, const char* stem, const char* ext,
                      const std::string& bytes, long long when, std::string* path,
                      UserFileError* error) {
  // The temporary file: hidden, in the same folder (so that the rename
  // stays on one filesystem), never an existing file.
  std::string temp;
  int fd = -1;
  static unsigned counter = 0;
  for (int i = 0; i < MAX_TEMP_TRIES && fd < 0; ++i) {
    temp = folder + "/." + stem + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter) +
           ".tmp";
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return failErrno(error, folder);
  }
  if (fd < 0) return fail(error, UserFileProblem::System, EEXIST, temp);

  const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
  int err = written ? 0 : errno;
  // A network filesystem may report a failed write only when closing.
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    return fail(error, UserFileProblem::System, err, folder);
  }

  const std::time_t t = static_cast<std::time_t>(when);
  std::tm local{};
  char stamp[32] = "";
  if (localtime_r(&t, &local) != nullptr) {
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  }
  for (int n = 1; n <= MAX_NAME_TRIES; ++n) {
    std::string name = folder + "/" + stem + "-" + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    name += std::string(".") + ext;
    err = placeWithoutReplacing(temp, name);
    if (err == EEXIST) continue;
    if (err != 0) {
      unlink(temp.c_str());
      return fail(error, UserFileProblem::System, err, folder);
    }
    syncFolder(folder);
    if (path) *path = name;
    return true;
  }
  unlink(temp.c_str());
  return fail(error, UserFileProblem::NoFreeName, 0, folder);
}

bool SaveUserFile(UserFolder folder, const char* stem, const char* ext, const std::string& bytes,
                  std::string* path, UserFileError* error) {
  std::string where;
  if (!UserFolderPath(folder, &where, error)) return false;
  if (!makeFolders(where, error)) return false;
  return SaveFileInFolder(where, stem, ext, bytes, static_cast<long long>(std::time(nullptr)), path,
                          error);
}

#endif  // !__EMSCRIPTEN__
