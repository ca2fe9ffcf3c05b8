/*
 * Loads the built Tag.dll through MonadLibrary, as a host would, and checks which attribute
 * dictionaries its one class accepts. Most checks go through accepts, which validates a dictionary
 * with a single key, so that a refusal can only come from that key.
 */
#include <gtest/gtest.h>

#include "kq/dorvik/MonadLibrary.h"
#include "kq/vel/exception/Exceptions.h"
#include "quarn/hxstatic/VarDataSamples.h"
#include "setup/SetUp.h"
#include "support/Printers.h"

namespace kq::tag {
namespace {

using Texts = vel::Vector<vel::WideString>;

class TagPlugIn : public testing::Test {
 protected:
  // A refusal must name the key.
  bool accepts(uint32_t key, const VarData& value) {
    // The error's path is looked at only after a refusal. For key 10 it must hold the one text
    // "10".
    dorvik::AttributeError error;
    if (tag->validateAttributes(test::DictionaryOf({{VarData(key), value}}), error)) return true;
    EXPECT_EQ(error.path, Texts{vel::WideString(std::to_string(key).c_str())});
    return false;
  }

  // Declared before the class that comes from it, so the library is there first and goes last.
  const dorvik::MonadLibrary library{setup::CompanionFolder() + u"\\Tag.dll"};
  // The class calls itself "Tag", so this also shows that the lookup ignores case.
  const dorvik::MonadClassPtr tag = library.getClass(u"TAG");
};

TEST_F(TagPlugIn, HasOneClassWhoseAttributesAreADictionary) {
  Texts names;
  EXPECT_EQ(library.getClassNames(names), Texts{u"Tag"});
  EXPECT_THROW(library.getClass(u"Server"), vel::ClassNotFound);

  dorvik::AttributeError error;
  EXPECT_TRUE(tag->validateAttributes(tag->getInfo().defaultAttributes, error));
  EXPECT_FALSE(tag->validateAttributes(VarData(), error));
  EXPECT_EQ(error.message, u"The attributes must be a dictionary.");
}

TEST_F(TagPlugIn, CountsAreWholeNumbersOf32Bits) {
  for (const uint32_t key : {10, 50, 51, 52, 113, 114}) {
    SCOPED_TRACE(key);
    // 4294967295 is 2^32 - 1, the largest count that fits; the next whole number, 4294967296, must
    // be refused below.
    for (const double good : {0.0, 2.0, 4294967295.0}) EXPECT_TRUE(accepts(key, VarData(good)));
    for (const double bad : {-1.0, 0.5, 4294967296.0, test::kNaN})
      EXPECT_FALSE(accepts(key, VarData(bad))) << bad;
    // A text is refused even when it spells a good number.
    EXPECT_FALSE(accepts(key, VarData("2")));
  }
}

TEST_F(TagPlugIn, ChecksTheKindsOfTheKeysThatItKnows) {
  EXPECT_TRUE(accepts(115, VarData(false)));
  EXPECT_FALSE(accepts(115, VarData(1U)));
  EXPECT_TRUE(accepts(62, VarData("")));
  EXPECT_TRUE(accepts(62, VarData(u"wide")));
  EXPECT_FALSE(accepts(62, VarData(true)));
  // Key 104 takes a value of any of these kinds, and so does 999: an unknown key is no reason for
  // a refusal.
  for (const VarData& any : {VarData(), VarData(-0.5), VarData("text")}) {
    EXPECT_TRUE(accepts(104, any));
    EXPECT_TRUE(accepts(999, any));
  }
}

}  // namespace
}  // namespace kq::tag
