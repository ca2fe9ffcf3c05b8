/*
 * Checks BinaryFile on real files in a temporary folder: untranslated transfers, open flags and
 * calls on a closed object. A refused transfer returns -1, while a refused open, or setSize on a
 * read-only file, throws PosixError.
 */
#include "kq/vel/osdep/BinaryFile.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "kq/vel/osdep/OSException.h"
#include "support/TempFolder.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

using namespace std::string_view_literals;
using test::ThrowsAt;

TEST(BinaryFile, TransfersBytesUntranslatedAtThePosition) {
  const test::TempFolder folder;
  BinaryFile file(folder.path(u"f").c_str(), BinaryFile::kReadWrite | BinaryFile::kCreate);
  // In text mode on Windows the line ends would be translated and 0x1A taken for the end of the
  // file.
  EXPECT_EQ(file.write("a\n\x1A\r\nz", 6), 6);
  EXPECT_EQ(file.seek(-5, SEEK_END), 1);
  char bytes[10];
  ASSERT_EQ(file.read(bytes, sizeof bytes), 5);
  EXPECT_EQ(std::string_view(bytes, 5), "\n\x1A\r\nz");
  EXPECT_EQ(file.read(bytes, sizeof bytes), 0);
  EXPECT_THROW(file.read(bytes, size_t{1} << 32), OutOfRange);

  file.setSize(2);
  // Cutting to 2 and growing to 4 leaves zeros where the old bytes were.
  file.setSize(4);
  file.commit();
  EXPECT_EQ(folder.read("f"), "a\n\0\0"sv);
}

TEST(BinaryFile, OpensAsItsFlagsSay) {
  const test::TempFolder folder;
  const WideString path(folder.path(u"f"));
  BinaryFile file;
  EXPECT_TRUE(
      ThrowsAt<PosixError>("BinaryFile", 129, [&] { file.open(path, BinaryFile::kReadWrite); }));

  folder.write("f", "abc");
  char byte = 0;
  file.open(path, BinaryFile::kReadOnly);
  EXPECT_TRUE(
      ThrowsAt<PosixError>("BinaryFile", 87, [&] { file.open(path, BinaryFile::kReadOnly); }));
  // The refused second open leaves the first one in force.
  EXPECT_EQ(file.read(&byte, 1), 1);
  EXPECT_EQ(file.write("x", 1), -1);
  EXPECT_TRUE(ThrowsAt<PosixError>("BinaryFile", 272, [&] { file.setSize(0); }));
  file.close();

  file.open(path, BinaryFile::kWriteOnly | BinaryFile::kCreate);
  // Without kTruncate the old contents stay, and the write replaces just the first byte.
  EXPECT_EQ(file.write("x", 1), 1);
  EXPECT_EQ(file.read(&byte, 1), -1);
  file.close();
  EXPECT_EQ(folder.read("f"), "xbc");

  file.open(path, BinaryFile::kWriteOnly | BinaryFile::kTruncate);
  EXPECT_EQ(folder.read("f"), "");
}

TEST(BinaryFile, DoesNothingWhenClosed) {
  BinaryFile file;
  char byte = 0;
  EXPECT_EQ(file.read(&byte, 1), -1);
  EXPECT_EQ(file.write(&byte, 1), -1);
  EXPECT_EQ(file.seek(0, SEEK_SET), -1);
  EXPECT_NO_THROW(file.commit());
  EXPECT_NO_THROW(file.setSize(1));
}

}  // namespace
}  // namespace kq::vel::osdep
