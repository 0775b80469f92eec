#pragma once
// Files that hold the user's data or a credential (databases, backups, request files with a
// login, error logs) belong to their owner alone, whatever the umask: files 0600, the folders
// made for them 0700. Documents the user asked for (PDFs, exports) follow the umask.
#include <QString>

namespace platform {

// Creates the file, or empties an existing one, with mode 0600; false when it cannot.
bool createPrivateFile(const QString& path);
// Gives an existing file mode 0600; false when it cannot.
bool makePrivate(const QString& path);
// Creates the folder and every missing folder above it with mode 0700 (existing folders keep
// their mode); false when the folder does not exist afterwards.
bool makePrivateDirs(const QString& path);

}  // namespace platform
