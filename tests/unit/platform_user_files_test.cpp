// Files the user asks for: the user's folders found as xdg-user-dir finds
// them, atomic writes that never replace a file, and reads with a limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/user_files.h"

namespace fs = std::filesystem;

namespace {

// Runs the user-file calls against a throwaway folder and checks both what they report and what
// they leave on disk. TempDir owns that folder, writeText puts files in it, and readText and names
// look at the result. Tests of the user's folders first point HOME into it and clear the XDG
// variables that would lead elsewhere. Failed calls are expected to leave the output string as it
// was, to describe the problem in a UserFileError, and to leave no file behind. Environment,
// mounts and limits belong to the process, not to the TempDir.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/korvelande-uf-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path, ec);
  }
};

void writeText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The stream is a temporary, closed at the end of the statement, so the text can be read back as
  // soon as this returns.
  std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Hidden files are listed too, so a leftover temporary file shows up even if its name starts with
// a dot. The order of a directory is unspecified, hence the sort.
std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The environment of one case, restored afterwards (every test runs in its
// own process, but a case table runs in one).
void setOrUnset(const char* name, const char* value) {
  // A null value removes the variable, which is not the same as setting it to an empty string.
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

TEST(UserFiles, FoldersAreFoundAsXdgUserDirFindsThem) {
  TempDir t;
  const std::string home = (t.path / "home").string();
  struct Case {
    const char* what;
    const char* userDirs;      // content of ~/.config/user-dirs.dirs, nullptr: no file
    const char* documentsEnv;  // XDG_DOCUMENTS_DIR in the environment
    UserFolder folder;
    std::string expected;  // relative to home when it does not start with '/'
  };
  const std::vector<Case> cases = {
      {"no file, no variable", nullptr, nullptr, UserFolder::Documents, "Documents"},
      {"pictures without a file", nullptr, nullptr, UserFolder::Pictures, "Pictures"},
      {"French desktop",
       "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_PICTURES_DIR=\"$HOME/Images\"\n", nullptr,
       UserFolder::Pictures, "Images"},
      {"absolute path", "XDG_DOCUMENTS_DIR=\"/srv/cours\"\n", nullptr, UserFolder::Documents,
       "/srv/cours"},
      {"comments, blanks, a trailing slash",
       "# written by xdg-user-dirs-update\n  XDG_DOCUMENTS_DIR=\"$HOME/Mes docs/\"\n", nullptr,
       UserFolder::Documents, "Mes docs"},
      {"escaped quote", "XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\"\n", nullptr, UserFolder::Documents,
       "a\"b"},
      {"the home folder itself means not set", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr,
       UserFolder::Documents, "Documents"},
      {"a relative path is ignored", "XDG_DOCUMENTS_DIR=\"docs\"\n", nullptr, UserFolder::Documents,
       "Documents"},
      {"nothing is expanded but $HOME", "XDG_DOCUMENTS_DIR=\"$(touch /tmp/x)/d\"\n", nullptr,
       UserFolder::Documents, "Documents"},
      {"the environment without a file", nullptr, "/env/docs", UserFolder::Documents, "/env/docs"},
      {"the file wins over the environment", "XDG_DOCUMENTS_DIR=\"$HOME/Fichier\"\n", "/env/docs",
       UserFolder::Documents, "Fichier"},
      {"the file lacks the line: the environment", "XDG_MUSIC_DIR=\"$HOME/Musique\"\n", "/env/docs",
       UserFolder::Documents, "/env/docs"},
  };
  setenv("HOME", home.c_str(), 1);
  // Values from the machine running the test would otherwise take part in the lookup.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_PICTURES_DIR");
  for (const Case& c : cases) {
    std::error_code ec;
    // Removes the user-dirs.dirs of the case before. Cases without such a file therefore run with
    // no home folder at all, and the path must still be found.
    fs::remove_all(t.path / "home", ec);
    if (c.userDirs) writeText(t.path / "home/.config/user-dirs.dirs", c.userDirs);
    setOrUnset("XDG_DOCUMENTS_DIR", c.documentsEnv);
    std::string path;
    UserFileError error;
    ASSERT_TRUE(UserFolderPath(c.folder, &path, &error)) << c.what;
    // "Images" becomes home + "/Images", while "/srv/cours" is taken as it is; the program's own
    // subfolder is then added to both.
    const std::string base = c.expected[0] == '/' ? c.expected : home + "/" + c.expected;
    EXPECT_EQ(path, base + "/KORVELANDE") << c.what;
  }

  // XDG_CONFIG_HOME names where user-dirs.dirs is.
  unsetenv("XDG_DOCUMENTS_DIR");
  // This folder is outside home, so the lookup can reach it only through XDG_CONFIG_HOME.
  const std::string config = (t.path / "conf").string();
  writeText(t.path / "conf/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Ailleurs\"\n");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  std::string path;
  ASSERT_TRUE(UserFolderPath(UserFolder::Documents, &path, nullptr));
  EXPECT_EQ(path, home + "/Ailleurs/KORVELANDE");
}

TEST(UserFiles, SavingMakesTheFoldersAndNamesTheFileByDateAndTime) {
  TempDir t;
  const std::string home = (t.path / "home").string();
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DOCUMENTS_DIR");
  std::string path, error;
  // The clock is read before and after the save, so the time in the name must fall between the
  // two.
  const std::time_t before = std::time(nullptr);
  ASSERT_TRUE(SaveUserFile(UserFolder::Documents, "scene", "korvelande", "{}\n", &path, &error))
      << error;
  const std::time_t after = std::time(nullptr);
  const fs::path folder = fs::path(home) / "Documents/KORVELANDE";
  EXPECT_EQ(fs::path(path).parent_path(), folder);
  EXPECT_EQ(readText(path), "{}\n");
  // The name holds the local date and time of the save.
  const std::string name = fs::path(path).filename().string();
  std::tm tm{};
  char rest[32] = "";
  // Six numbers and the rest of the name make the 7 conversions; %31s leaves room for the final
  // zero in rest.
  ASSERT_EQ(std::sscanf(name.c_str(), "scene-%4d-%2d-%2d_%2d-%2d-%2d%31s", &tm.tm_year, &tm.tm_mon,
                        &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec, rest),
            7)
      << name;
  EXPECT_STREQ(rest, ".korvelande");
  // sscanf also accepts numbers of one digit, so the length is what shows that each field is
  // padded with zeros.
  EXPECT_EQ(name.size(), std::string("scene-2026-12-19_08-45-47.korvelande").size()) << name;
  // tm counts years from 1900 and months from 0, and a tm_isdst of -1 lets mktime work out whether
  // summer time applies.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  const std::time_t named = std::mktime(&tm);
  EXPECT_GE(named, before - 1);
  EXPECT_LE(named, after + 1);
  EXPECT_EQ(names(folder), std::vector<std::string>{name}) << "a temporary file was left";
}

TEST(UserFiles, AnExistingNameIsNeverReplaced) {
  TempDir t;
  const std::string dir = t.path.string();
  const long long when = 1'800'000'000;  // one fixed second: every save wants the same name
  std::string first;
  ASSERT_TRUE(SaveFileInFolder(dir, "scene", "korvelande", "one", when, &first, nullptr));
  // A file of the user's own under the next name.
  const std::string base = first.substr(0, first.size() - std::string(".korvelande").size());
  // With -2 taken by a file the program did not write, the next save has to go on to -3.
  writeText(base + "-2.korvelande", "the user's own");
  std::string second, third;
  ASSERT_TRUE(SaveFileInFolder(dir, "scene", "korvelande", "two", when, &second, nullptr));
  ASSERT_TRUE(SaveFileInFolder(dir, "scene", "korvelande", "three", when, &third, nullptr));
  EXPECT_EQ(second, base + "-3.korvelande");
  EXPECT_EQ(third, base + "-4.korvelande");
  EXPECT_EQ(readText(first), "one");
  EXPECT_EQ(readText(base + "-2.korvelande"), "the user's own");
  EXPECT_EQ(readText(second), "two");
  EXPECT_EQ(readText(third), "three");
  // The first save, the user's own file and the two later saves.
  EXPECT_EQ(names(dir).size(), 4u) << "a temporary file was left";
}

// A folder of its own filesystem, in a mount namespace of this process
// only (root); nullptr when the machine does not allow it.
bool mountTmpfs(const std::string& at, const char* options, unsigned long flags) {
  if (geteuid() != 0) return false;
  // Gives the process its own mount table, so that the mount is not seen by the rest of the
  // machine.
  if (unshare(CLONE_NEWNS) != 0) return false;
  // The new table may still share its mounts with the old one; making them all private keeps the
  // tmpfs from spreading back.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("none", at.c_str(), "tmpfs", flags, options) == 0;
}

TEST(UserFiles, AReadOnlyFolderSaysWhyAndLeavesNothing) {
  TempDir t;
  const std::string dir = (t.path / "ro").string();
  fs::create_directories(dir);
  // Root may write whatever the permission bits say, so only a read-only mount makes the save fail
  // there; for other users, taking away the write permission is enough. Read and execute stay, as
  // names has to list the folder.
  if (geteuid() == 0) {
    if (!mountTmpfs(dir, "size=64k", MS_RDONLY)) GTEST_SKIP() << "no read-only mount here";
  } else {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  }
  UserFileError error;
  std::string path = "unchanged";
  EXPECT_FALSE(SaveFileInFolder(dir, "scene", "korvelande", "x", 0, &path, &error));
  EXPECT_EQ(path, "unchanged");
  EXPECT_EQ(error.problem, UserFileProblem::System);
  // EROFS comes from the read-only mount, EACCES from the permissions.
  EXPECT_TRUE(error.err == EROFS || error.err == EACCES) << error.err;
  EXPECT_EQ(error.path, dir);
  EXPECT_EQ(UserFileErrorLine(error), dir + ": " + std::strerror(error.err));
  EXPECT_TRUE(names(dir).empty());
  // The folder that cannot be made is named.
  setenv("HOME", (dir + "/home").c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  std::string line;
  EXPECT_FALSE(SaveUserFile(UserFolder::Documents, "scene", "korvelande", "x", &path, &line));
  // rfind from position 0 tests for a prefix. The line must name home, the first folder that is
  // missing, and not Documents further down.
  EXPECT_EQ(line.rfind(dir + "/home: ", 0), 0u) << line;
  // The mount has to go before TempDir can remove the folder under it.
  if (geteuid() == 0) umount(dir.c_str());
}

TEST(UserFiles, AFullDiskLeavesNoHalfWrittenFile) {
  TempDir t;
  const std::string dir = (t.path / "small").string();
  fs::create_directories(dir);
  // 1 MiB, well over both the 16 KB disk and the 4 KB limit used below.
  const std::string big(1 << 20, 'x');
  int expected = ENOSPC;
  if (!mountTmpfs(dir, "size=16k", 0)) {
    // Without root: a process that may not write more than 4 KB sees its
    // write fail midway, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    // Writing past this limit raises SIGXFSZ; with the signal ignored, the write fails with EFBIG
    // instead of ending the process. The limit stays for the rest of the process.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    expected = EFBIG;
  }
  UserFileError error;
  EXPECT_FALSE(SaveFileInFolder(dir, "scene", "korvelande", big, 0, nullptr, &error));
  EXPECT_EQ(error.problem, UserFileProblem::System);
  EXPECT_EQ(error.err, expected) << std::strerror(error.err);
  EXPECT_TRUE(names(dir).empty()) << "a temporary or partial file was left";
  // Room for a small one: the same folder takes it.
  std::string path;
  // On the small disk this works only if the failed save gave its space back.
  EXPECT_TRUE(SaveFileInFolder(dir, "scene", "korvelande", "small", 0, &path, &error));
  EXPECT_EQ(readText(path), "small");
  // expected is still ENOSPC only if the mount was made, so there is something to unmount.
  if (expected == ENOSPC) umount(dir.c_str());
}

TEST(UserFiles, ReadingRefusesWhatIsNotAFileOrTooLarge) {
  TempDir t;
  const std::string file = (t.path / "f").string();
  writeText(file, "0123456789");
  struct Case {
    std::string path;
    std::size_t limit;
    UserFileProblem problem;
    int err;
  };
  // The limit is inclusive: the 10 bytes pass with a limit of 10 and are too large for 9. Only
  // System problems carry an errno value; the others leave err at 0.
  const std::vector<Case> cases = {
      {file, 10, UserFileProblem::None, 0},
      {file, 9, UserFileProblem::TooLarge, 0},
      {t.path.string(), 100, UserFileProblem::NotAFile, 0},
      {"/dev/null", 100, UserFileProblem::NotAFile, 0},
      {(t.path / "missing").string(), 100, UserFileProblem::System, ENOENT},
      {file + "/below", 100, UserFileProblem::System, ENOTDIR},
  };
  for (const Case& c : cases) {
    std::string bytes = "unchanged";
    UserFileError error;
    const bool ok = ReadUserFile(c.path.c_str(), c.limit, &bytes, &error);
    EXPECT_EQ(ok, c.problem == UserFileProblem::None) << c.path;
    // A refused read must not touch the caller's string.
    EXPECT_EQ(bytes, ok ? "0123456789" : "unchanged") << c.path;
    EXPECT_EQ(error.problem, c.problem) << c.path;
    EXPECT_EQ(error.err, c.err) << c.path;
    if (!ok) {
      EXPECT_EQ(error.path, c.path);
    }
  }
  // A pipe with nobody writing is refused at once, not waited on.
  const std::string fifo = (t.path / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  UserFileError error;
  // An ordinary open of a pipe for reading blocks until a writer comes, and here none ever does,
  // so such an open would hang the test.
  EXPECT_FALSE(ReadUserFile(fifo.c_str(), 100, nullptr, &error));
  EXPECT_EQ(error.problem, UserFileProblem::NotAFile);
}

}  // namespace
