#include "inifile/Storage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "inifile/Parser.h"
#include "inifile/Printer.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/exception/Exception.h"
#include "platform/Files.h"

namespace kq::ini {
namespace {

using namespace std::string_view_literals;

constexpr size_t kBlockSize = 2084;
constexpr int kTemporaryNames = 1000;

// UTF-16 in both byte orders, the first of which covers little-endian UTF-32, and big-endian
// UTF-32.
constexpr std::string_view kWideMarks[] = {"\xFF\xFE"sv, "\xFE\xFF"sv, "\0\0\xFE\xFF"sv};

struct CloseStream {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, CloseStream>;

Stream Open(const std::u16string& path, const char* mode) {
  return Stream(platform::OpenStream(path.c_str(), mode));
}

// Empty for a text that can't be converted, and so names no file.
std::u16string Widen(const char* text) {
  try {
    return vel::WideString(text).c_str();
  } catch (const vel::exception::Exception&) {
    return {};
  }
}

// None for a file that doesn't exist.
std::optional<uint64_t> LastWriteTime(const std::u16string& path) {
  const auto status = platform::QueryFile(path.c_str());
  if (!status) return std::nullopt;
  return status->lastWriteTime;
}

bool IsWritable(const std::u16string& path) {
  if (platform::QueryFile(path.c_str())) return Open(path, "r+b") != nullptr;
  if (!Open(path, "wb")) return false;
  platform::EraseFile(path.c_str());
  return true;
}

// Leaves no partly written file behind.
int32_t WriteWhole(Stream stream, const std::u16string& path, std::string_view text) {
  if (!stream) return IniErrorOpenForWriting;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream.get()) == text.size() &&
                       platform::CommitStream(stream.get());
  stream.reset();
  if (written) return 0;
  platform::EraseFile(path.c_str());
  return IniErrorWriteFailed;
}

struct Temporary {
  std::u16string path;
  Stream stream;  // Null when the file can't be opened.
};

size_t NameStart(const std::u16string& path) { return path.find_last_of(u"\\/:") + 1; }

Temporary OpenNamedTemporary(const std::u16string& target) {
  const size_t dot = target.rfind(u'.');
  std::u16string path = target.substr(0, dot < NameStart(target) ? target.size() : dot) + u".TMP";
  if (platform::IsSameFile(path.c_str(), target.c_str())) path = target + u".TMP";
  return {path, Open(path, "wb")};
}

// None when every name is taken. Creating the file is what takes its name, or two documents that
// are saved in one folder at once could end up in each other's files.
std::optional<Temporary> OpenNumberedTemporary(const std::u16string& target) {
  for (int number = 0; number < kTemporaryNames; ++number) {
    const std::string name = "ini$$" + std::to_string(number) + ".TMP";
    Temporary temporary;
    temporary.path = target.substr(0, NameStart(target)).append(name.begin(), name.end());
    temporary.stream.reset(platform::CreateStream(temporary.path.c_str()));
    // Windows has another error for a name that a folder has.
    if (temporary.stream || (errno != EEXIST && !platform::QueryFile(temporary.path.c_str()))) {
      return temporary;
    }
  }
  return std::nullopt;
}

int32_t WriteSafely(const std::u16string& path, std::string_view text, bool numbered) {
  if (!IsWritable(path)) return IniErrorNotWritable;
  auto temporary = numbered ? OpenNumberedTemporary(path) : OpenNamedTemporary(path);
  if (!temporary) return IniErrorNoTemporaryName;
  if (const int32_t error = WriteWhole(std::move(temporary->stream), temporary->path, text))
    return error;
  if (platform::RenameReplacing(temporary->path.c_str(), path.c_str())) return 0;
  platform::EraseFile(temporary->path.c_str());
  return IniErrorBadPath;
}

}  // namespace

int32_t Load(Document& document, const char* path) {
  std::u16string widePath = Widen(path);
  const Stream stream = widePath.empty() ? nullptr : Open(widePath, "rb");
  if (!stream) return IniErrorOpenForReading;
  const auto fileTime = LastWriteTime(widePath);

  std::array<char, kBlockSize> buffer;
  const auto readBlock = [&] {
    return std::string_view(buffer.data(), std::fread(buffer.data(), 1, kBlockSize, stream.get()));
  };
  std::string_view block = readBlock();
  if (std::any_of(std::begin(kWideMarks), std::end(kWideMarks),
                  [&](std::string_view mark) { return block.starts_with(mark); })) {
    return IniErrorWideEncoding;
  }
  if (block.starts_with(kByteOrderMark)) block.remove_prefix(kByteOrderMark.size());

  Parser parser(document);
  for (; !block.empty(); block = readBlock()) parser.feed(block);
  if (std::ferror(stream.get())) return IniErrorReadFailed;
  parser.finish();

  document.path = std::move(widePath);
  document.fileTime = fileTime;
  return 0;
}

int32_t Save(Document& document, const char* path) {
  std::u16string widePath = Widen(path);
  if (widePath.empty()) return IniErrorBadPath;

  // Printed before any file is touched, so that a document that can't be printed costs none.
  const auto text = Print(document);
  if (!text) return IniErrorLineTooNarrow;
  const bool numbered = (document.writeOptions & IniWriteNumberedTemporary) != 0;
  const int32_t error = (document.writeOptions & IniWriteSafely) != 0
                            ? WriteSafely(widePath, *text, numbered)
                            : WriteWhole(Open(widePath, "wb"), widePath, *text);
  if (error != 0) return error;

  document.fileTime = LastWriteTime(widePath);
  document.path = std::move(widePath);
  return 0;
}

int32_t HasFileChanged(const Document& document) {
  if (document.path.empty()) return IniErrorNoStoredPath;
  const auto fileTime = LastWriteTime(document.path);
  if (!fileTime) return IniErrorBadPath;
  return fileTime != document.fileTime;
}

}  // namespace kq::ini
