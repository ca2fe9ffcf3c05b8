// Takes the input as the text, and as the binary form, of both kinds of URL. What is accepted must
// print and serialise to something that reads the same.

#include <cstdint>
#include <string>

#include "fuzz/BinaryForm.h"
#include "fuzz/Require.h"
#include "kq/vel/OstrelURL.h"
#include "kq/vel/QuarnURL.h"
#include "kq/vel/URLText.h"
#include "kq/vel/exception/Exceptions.h"

namespace {

using namespace kq::vel;
using kq::test::BinaryForm;
using kq::test::Require;

template <typename URL>
void CheckBinaryForm(const URL& url) {
  // The buffer is exactly as long as the record, so the read below cannot run on into bytes that
  // the writer did not produce.
  const auto bytes = BinaryForm(url);
  const uint8_t* cursor = bytes.data();
  const auto copy = Deserialize<URL>(cursor, cursor + bytes.size());
  // Compares the printed text as well as the value, so that a difference which equality overlooks
  // still shows.
  Require(copy == url && copy.getString().view() == url.getString().view(),
          "the binary form reads back the same");
}

template <typename URL>
void ReadBinary(const uint8_t* data, size_t size) {
  URL url;
  try {
    url.deserialize(data, data + size);
  } catch (const Exception&) {
    // Control goes on from here, so the empty URL left by a failed read also has its binary form
    // checked.
    Require(url == URL(), "a failed read changes nothing");
  }
  CheckBinaryForm(url);
}

void ParseVariableURL(const std::u16string& text) {
  QuarnURL url;
  try {
    url.parse(text);
  } catch (const SyntaxError&) {
    Require(!QuarnURL::isValidPath(text) || text.find(u"''") != std::u16string::npos,
            "a valid path parses unless a name in it is empty");
    return;
  }
  CheckBinaryForm(url);
  // The grammar wants a backslash after "..", which the canonical text drops at its end.
  const bool endsInParent = !url.empty() && url[url.size() - 1].isParent();
  const WideString printed = url.getString() + (endsInParent ? u"\\" : u"");
  Require(BinaryForm(QuarnURL(printed)) == BinaryForm(url), "the canonical text parses the same");
}

void ParseDatabaseURL(const std::u16string& text) {
  // Nothing catches an exception after this point: a text that isValid() accepts but the
  // constructor rejects ends the run.
  if (!OstrelURL::isValid(text)) return;
  const OstrelURL url(text);
  CheckBinaryForm(url);
  const std::u16string printed(url.getString());
  // For example, a text ending in "A\" may print ending in "A", because adding the backslash gives
  // the text again.
  Require(url.empty() || printed == text || printed + u'\\' == text,
          "a database URL prints as it was written, but for a final backslash");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each byte becomes one UTF-16 unit, so these texts hold only the units 0 to 0xFF.
  const std::u16string text(data, data + size);
  ParseVariableURL(text);
  ParseDatabaseURL(text);
  ReadBinary<QuarnURL>(data, size);
  ReadBinary<OstrelURL>(data, size);

  const WideString quoted = QuarnURL::quoteNameIfNeeded(text, true);
  // The empty text is tested first, which also keeps element 0 from being asked for in that case.
  Require(text.empty() || QuarnURL(quoted)[0].name().view() == text, "any name can be quoted");
  Require(CompareURLTexts(text, text) == 0, "a text equals itself");
  return 0;
}
