#pragma once

#include "kq/dorvik/config/qcs/SerialPortSettings.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::dorvik::dorcfg {

// Stores the entries of `source` in `target`; where both hold a Dictionary under a key, those are
// merged in turn. Does nothing unless both are Dictionaries.
void MergeAttributeDictionaries(VarData& target, const VarData& source);

// `base` with the settings that the Dictionary names, each converted to the setting's type. A key
// is a wide or narrow text. Throws TypeErrorException for a value that is no Dictionary.
config::qcs::SerialPortSettings MergeSerialPortSettings(config::qcs::SerialPortSettings base,
                                                        const VarData& attributes);

}  // namespace kq::dorvik::dorcfg
