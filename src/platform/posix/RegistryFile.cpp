#include "platform/posix/RegistryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/posix/Errno.h"
#include "platform/posix/Home.h"
#include "platform/posix/StateFile.h"

namespace kq::platform {
namespace {

constexpr const char* kContentsFile = "/registry.txt";
constexpr const char* kLockFile = "/registry.lock";
constexpr off_t kWriterByte = 0;

uint32_t Visit(const std::string& path, const RegistryVisitor& visit) {
  std::optional<std::string> text;
  if (const StateFile file(path, O_RDONLY); file.isOpen())
    text = file.readAll();
  else if (errno == ENOENT)
    text.emplace();
  if (!text) return ErrorFromErrno();

  auto tree = RegistryTree::parse(*text);
  return tree ? visit(*tree) : kErrorBadDatabase;
}

// Readers, and whoever comes after a crash, find either the old file or the new one.
uint32_t Replace(const std::string& path, std::string_view text) {
  const std::string draftPath = path + ".new";
  const StateFile draft(draftPath, O_WRONLY | O_CREAT | O_TRUNC);
  if (!draft.isOpen()) return ErrorFromErrno();
  if (struct stat old{}; stat(path.c_str(), &old) == 0) fchmod(draft.descriptor(), old.st_mode);

  if (draft.writeAt(0, text) && fdatasync(draft.descriptor()) == 0 &&
      std::rename(draftPath.c_str(), path.c_str()) == 0)
    return kErrorSuccess;
  const uint32_t error = ErrorFromErrno();
  unlink(draftPath.c_str());
  return error;
}

struct EndTurn {
  void operator()(const StateFile* lock) const { lock->unlock(kWriterByte); }
};

}  // namespace

uint32_t ReadRegistry(const RegistryVisitor& read) { return Visit(Home() + kContentsFile, read); }

uint32_t ChangeRegistry(const RegistryVisitor& change) {
  const std::optional<std::string> home = MakeHomeFolder();
  if (!home) return LastError();
  const StateFile lock(*home + kLockFile, O_RDWR | O_CREAT);
  if (!lock.isOpen() || !lock.lock(kWriterByte, StateFile::Lock::Exclusive))
    return ErrorFromErrno();
  const std::unique_ptr<const StateFile, EndTurn> turn(&lock);

  const std::string path = *home + kContentsFile;
  return Visit(path, [&](RegistryTree& tree) {
    const uint32_t error = change(tree);
    return error == kErrorSuccess ? Replace(path, tree.text()) : error;
  });
}

}  // namespace kq::platform
