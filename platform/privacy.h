#pragma once
// What the program keeps from other accounts of the machine: every file it
// creates is the child's own, every folder it makes is closed to others, and
// the process leaves no core dump (the password and the page are in memory).
// The modes live here alone, so a diary kept in a folder shared by a group has
// one place to change.

#include <sys/types.h>

#include <string>

// The permissions of every file the program creates or replaces (0600).
mode_t PrivateFileMode();
// The permissions of the folders it makes for itself (0700).
mode_t PrivateFolderMode();

// Gives the open file the private mode, whatever the umask made of it. False,
// with errno, when the mode could not be set.
bool MakeFilePrivate(int fd);

// The permissions of a file the program creates or replaces at path: the
// private mode, or 0660 where path's folder has its set-group-id bit. Such a
// folder is shared by a group of accounts (the children of a class, one
// account each, on a file server): every file made in it takes the folder's
// group, and that group alone may read and write it.
mode_t FileModeFor(const std::string& path);
// Gives the open file at path FileModeFor(path), whatever the umask made of it.
bool GiveFileModeFor(int fd, const std::string& path);

// Makes the folder at path with the private mode, and any missing folders above
// it as the umask makes them. An existing folder stays as it is. False, with
// errno, when path is not a folder afterwards.
bool MakePrivateFolder(const std::string& path);

// Gives an existing folder the private mode. False, with errno, when it is no
// folder or its mode could not be set.
bool TightenFolder(const std::string& path);

// No core dump of this process is written, and no other process of the same
// account can read its memory.
void KeepMemoryPrivate();
