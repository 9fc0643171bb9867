// The browser build's answer to the user-file calls. The page is to take
// the bytes and offer them as a download (and its buttons to open a scene
// hand the program the file's text, not a path); until it does, the calls
// say that this build cannot do it, and the program says so in one line.
#include "platform/user_files.h"

#ifdef __EMSCRIPTEN__

namespace {

bool notAvailable(UserFileError* error) {
  if (error) *error = UserFileError{UserFileProblem::NotAvailable, 0, ""};
  return false;
}

}  // namespace

bool UserFolderPath(UserFolder, std::string*, UserFileError* error) {
  return notAvailable(error);
}

bool SaveFileInFolder(const std::string&, const char*, const char*, const std::string&, long long,
                      std::string*, UserFileError* error) {
  return notAvailable(error);
}

bool SaveUserFile(UserFolder, const char*, const char*, const std::string&, std::string*,
                  UserFileError* error) {
  return notAvailable(error);
}

#endif  // __EMSCRIPTEN__
