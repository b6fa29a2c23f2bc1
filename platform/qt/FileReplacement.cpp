// SPDX-License-Identifier: MIT
#include "platform/qt/FileReplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
  bool Valid() const { return fd_ >= 0; }
  // Closes now; the errno of a failed close, else 0.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// A name in a folder that is removed again unless it is kept. The folder is
// the one the file was made in, held open: should the folder's path be
// swapped for a link (or back) meanwhile, the removal still reaches the file.
class TemporaryName {
 public:
  TemporaryName(int folder, QByteArray name) : folder_(folder), name_(std::move(name)) {}
  ~TemporaryName() {
    if (!kept_) ::unlinkat(folder_, name_.constData(), 0);
  }
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
  const char* Get() const { return name_.constData(); }
  void Keep() { kept_ = true; }

 private:
  int folder_;
  QByteArray name_;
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

// The longest base-36 spelling of a 64-bit number.
constexpr qsizetype kMaxSuffix = 13;

bool IsTemporaryNameOf(const QByteArray& entry, const QByteArray& prefix) {
  if (!entry.startsWith(prefix)) return false;
  const qsizetype suffix = entry.size() - prefix.size();
  if (suffix < 1 || suffix > kMaxSuffix) return false;
  for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// Temporary files of ours that a write ended early left behind (the process
// was killed between making and renaming one). A writer holds a lock on its
// file until the file has its name, so one that is still being written (a
// second start at the same moment) is left alone.
void RemoveStaleTemporaries(int folder, const QByteArray& prefix) {
  const int listing = ::dup(folder);
  if (listing < 0) return;
  DIR* directory = ::fdopendir(listing);
  if (directory == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(directory)) {
    const QByteArray name(entry->d_name);
    if (!IsTemporaryNameOf(name, prefix)) continue;
    FileDescriptor file(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Valid()) continue;
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) continue;
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    ::unlinkat(folder, name.constData(), 0);
  }
  ::closedir(directory);
}

}  // namespace

int ReplaceFileContents(const QString& path, const QByteArray& contents, mode_t mode, FileIdentity* written) {
  const QFileInfo info(path);
  // Every step names the file relative to the folder opened here, so all of
  // them act in one folder whatever happens to the folder's path meanwhile.
  FileDescriptor folder(::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid()) return errno;
  const QByteArray target = QFile::encodeName(info.fileName());
  // Hidden and in the same folder, so the rename stays on one file system
  // and a desktop does not show the file while it is being written.
  const QByteArray prefix = '.' + target + '.';
  RemoveStaleTemporaries(folder.Get(), prefix);

  int fd = -1;
  QByteArray temporaryName;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporaryName = prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    fd = ::openat(folder.Get(), temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  FileDescriptor file(fd);
  TemporaryName temporary(folder.Get(), temporaryName);
  // The lock lives on a second descriptor of the same open file, so that it
  // is held until the file has its name, after the written one is closed
  // (where a close reports a failed write).
  // A file system without locks still gets the file: its stale files are
  // then never taken for abandoned ones, as nothing can be locked there.
  FileDescriptor lock(::dup(file.Get()));
  if (lock.Valid()) ::flock(lock.Get(), LOCK_EX | LOCK_NB);

  if (::fchmod(file.Get(), mode) != 0) return errno;
  if (const int error = WriteAll(file.Get(), contents)) return error;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return errno;
  // No fsync: the file is rewritten on every start, and waiting for the disk
  // would cost the start-up more than a lost copy costs the user.
  if (const int error = file.Close()) return error;
  // rename(2) replaces a link at the name itself and refuses a folder.
  if (::renameat(folder.Get(), temporary.Get(), folder.Get(), target.constData()) != 0) return errno;
  temporary.Keep();
  if (written != nullptr) *written = {status.st_dev, status.st_ino};
  return 0;
}

bool IsFileAt(const QString& path, const FileIdentity& identity) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
  return S_ISREG(status.st_mode) && status.st_dev == identity.device && status.st_ino == identity.inode;
}

}  // namespace qtplatform
