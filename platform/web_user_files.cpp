// The browser build's answer to the user-file calls. A file the program
// saves is handed to the page, which offers it as a download (web/lesson.js):
// the same name as on the desktop (stem-YYYY-MM-DD_HH-MM-SS.ext, the local
// date and time, -2, -3 ... for a name this run gave already) and the
// file's MIME type; the browser puts it where it puts downloads. The
// program has no folder of its own here: UserFolderPath and
// SaveFileInFolder say so. Files to open come from the page as bytes
// (platform/page_inbox.h), never as a path.
#include "platform/user_files.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstring>
#include <ctime>
#include <map>
#include <string>

// The page copies the bytes before this returns; 0 when it could not
// offer the download.
EM_JS(int, kw_download,
      (const char* bytes, int n, const char* name, int nameLength, const char* type,
       int typeLength),
      {
        return KorvelandePage.download(HEAPU8.subarray(bytes, bytes + n),
                                       HEAPU8.slice(name, name + nameLength),
                                       HEAPU8.slice(type, type + typeLength))
                   ? 1
                   : 0;
      });

namespace {

bool notAvailable(UserFileError* error) {
  if (error) *error = UserFileError{UserFileProblem::NotAvailable, 0, ""};
  return false;
}

// The type a download of that extension is offered with: the scene's own
// (as the desktop's shared-mime-info declares it), the picture's, the film's.
const char* mimeType(const char* ext) {
  if (std::strcmp(ext, "korvelande") == 0) return "application/x-korvelande-scene";
  if (std::strcmp(ext, "png") == 0) return "image/png";
  if (std::strcmp(ext, "gif") == 0) return "image/gif";
  return "application/octet-stream";
}

}  // namespace

bool UserFolderPath(UserFolder, std::string*, UserFileError* error) {
  return notAvailable(error);
}

bool SaveFileInFolder(const std::string&, const char*, const char*, const std::string&, long long,
                      std::string*, UserFileError* error) {
  return notAvailable(error);
}

bool SaveUserFile(UserFolder, const char* stem, const char* ext, const std::string& bytes,
                  std::string* path, UserFileError* error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "";
  if (localtime_r(&now, &local) != nullptr) {
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  }
  // Names this run handed out, each with the number of times: a second
  // file of the same second is never offered under the first one's name.
  static std::map<std::string, int> given;
  const std::string base = std::string(stem) + "-" + stamp;
  const int n = ++given[base];
  std::string name = base;
  if (n > 1) name += "-" + std::to_string(n);
  name += std::string(".") + ext;
  const char* type = mimeType(ext);
  if (kw_download(bytes.data(), static_cast<int>(bytes.size()), name.data(),
                  static_cast<int>(name.size()), type, static_cast<int>(std::strlen(type))) == 0) {
    return notAvailable(error);
  }
  if (path) *path = name;
  if (error) *error = UserFileError{};
  return true;
}

#endif  // __EMSCRIPTEN__
