// Files the user asked for: scenes, pictures and films, written into the
// user's own folders and read from a path the user named. The program reads
// and writes nothing else, and nothing unless a command asks.
//
// Writes are atomic: the bytes go to a temporary file in the same folder,
// reach the disk (fsync), and only then get their final name, which has the
// date and time in it and never replaces a file that exists. A failure
// leaves no temporary file and no half-written file behind.
//
// In the browser build the same calls are answered by the page (the bytes
// become a download): web_user_files.cpp.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <cstddef>
#include <string>

// The user's folder a kind of file goes to: scenes to the documents, pictures
// and films to the pictures. The program writes into a folder KORVELANDE of
// its own under it.
enum class UserFolder { Documents, Pictures };

// What went wrong, for a message in the user's language.
enum class UserFileProblem {
  None,
  System,        // a system call failed: err holds its errno
  NoHome,        // no home folder: HOME unset and no password entry
  NotAFile,      // the path names a folder, a device, a pipe...
  TooLarge,      // larger than the caller's limit
  NoFreeName,    // every name of that date and time is taken
  NotAvailable,  // this build cannot do it
};

struct UserFileError {
  UserFileProblem problem = UserFileProblem::None;
  int err = 0;       // errno when problem is System
  std::string path;  // the folder or file concerned
};

// The folder the program writes files of that kind into, found the way
// xdg-user-dir finds the user's folders: XDG_DOCUMENTS_DIR (or
// XDG_PICTURES_DIR) from $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when
// unset), else from the environment, else ~/Documents (~/Pictures); then
// KORVELANDE under it. Nothing is created.
bool UserFolderPath(UserFolder folder, std::string* path, UserFileError* error);

// Writes bytes into a new file of the program's folder of that kind (made
// with its parents when missing), named stem-YYYY-MM-DD_HH-MM-SS.ext from the
// local date and time, with -2, -3 ... before the extension when that name
// is taken. *path gets the file's path on success.
bool SaveUserFile(UserFolder folder, const char* stem, const char* ext, const std::string& bytes,
                  std::string* path, UserFileError* error);
// The same, *error one plain line: the path and the system's reason.
bool SaveUserFile(UserFolder folder, const char* stem, const char* ext, const std::string& bytes,
                  std::string* path, std::string* error);

// The atomic write itself, into an existing folder, with the name's date and
// time given (seconds since the epoch, as time() gives them).
bool SaveFileInFolder(const std::string& folder, const char* stem, const char* ext,
                      const std::string& bytes, long long when, std::string* path,
                      UserFileError* error);

// Reads the whole of a regular file of at most maxBytes bytes.
bool ReadUserFile(const char* path, std::size_t maxBytes, std::string* bytes, UserFileError* error);

// "<path>: <reason>", the reason in the system's words (English); a message
// in the user's language is made from the error's fields.
std::string UserFileErrorLine(const UserFileError& error);
