// SPDX-License-Identifier: MIT
#include "platform/qt/FileReplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qtplatform {

namespace {

// Owns an open file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now; the errno of a failed close, else 0.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// A file that is removed again unless it is kept.
class TemporaryName {
 public:
  explicit TemporaryName(QByteArray path) : path_(std::move(path)) {}
  ~TemporaryName() {
    if (!kept_) ::unlink(path_.constData());
  }
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
  const char* Get() const { return path_.constData(); }
  void Keep() { kept_ = true; }

 private:
  QByteArray path_;
  bool kept_ = false;
};

int WriteAll(int fd, const QByteArray& contents) {
  const char* data = contents.constData();
  qsizetype left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    left -= written;
  }
  return 0;
}

}  // namespace

int ReplaceFileContents(const QString& path, const QByteArray& contents, mode_t mode) {
  const QFileInfo info(path);
  const QByteArray target = QFile::encodeName(path);
  // Hidden and in the same folder, so the rename stays on one file system
  // and a desktop does not show the file while it is being written.
  const QByteArray stem = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() + u'.');

  int fd = -1;
  QByteArray temporaryPath;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporaryPath = stem + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    fd = ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  FileDescriptor file(fd);
  TemporaryName temporary(temporaryPath);

  if (::fchmod(file.Get(), mode) != 0) return errno;
  if (const int error = WriteAll(file.Get(), contents)) return error;
  // No fsync: the file is rewritten on every start, and waiting for the disk
  // would cost the start-up more than a lost copy costs the user.
  if (const int error = file.Close()) return error;
  // rename(2) replaces a link at the name itself and refuses a folder.
  if (::rename(temporary.Get(), target.constData()) != 0) return errno;
  temporary.Keep();
  return 0;
}

}  // namespace qtplatform
