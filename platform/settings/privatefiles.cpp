#include "platform/settings/privatefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

bool createPrivateFile(const QString& path) {
  const QByteArray p = QFile::encodeName(path);
  const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode of an existing file is changed too (open keeps it).
  const bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

bool makePrivate(const QString& path) { return ::chmod(QFile::encodeName(path).constData(), 0600) == 0; }

bool makePrivateDirs(const QString& path) {
  if (path.isEmpty()) return false;
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (QFileInfo(clean).isDir()) return true;
  const QString parent = QFileInfo(clean).absolutePath();
  if (parent != clean && !makePrivateDirs(parent)) return false;
  if (::mkdir(QFile::encodeName(clean).constData(), 0700) != 0) return QFileInfo(clean).isDir();  // made meanwhile
  // The umask may have taken the owner's own bits away.
  ::chmod(QFile::encodeName(clean).constData(), 0700);
  return true;
}

}  // namespace platform
