#pragma once

#include <cstdint>

#include "kq/dorvik/config/qcs/Credentials.h"
#include "kq/dorvik/config/qcs/Object.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "quarn/hxstatic/VarData.h"
#include "security/ACL.h"

// Reading and writing a property that holds a value. A blob that can't be read is a QCSException,
// never an empty blob, and one that holds no valid record gives its reader's exception.
namespace kq::dorvik::config::qcs {

int32_t GetI32(const Object& object, uint32_t id);
void SetI32(Object& object, uint32_t id, int32_t value);

uint32_t GetU32(const Object& object, uint32_t id);
void SetU32(Object& object, uint32_t id, uint32_t value);

double GetF64(const Object& object, uint32_t id);
void SetF64(Object& object, uint32_t id, double value);

// Only a stored 1 is true.
bool GetBoolean(const Object& object, uint32_t id);
void SetBoolean(Object& object, uint32_t id, bool value);

vel::WideString GetString(const Object& object, uint32_t id);
void SetString(Object& object, uint32_t id, const vel::WideString& text);

// Appends to `texts`.
void GetStringArray(const Object& object, uint32_t id, vel::Vector<vel::WideString>& texts);
void SetStringArray(Object& object, uint32_t id, const vel::Vector<vel::WideString>& texts);

// An empty blob gives the default ACL, which allows every host.
security::ACL GetACL(const Object& object, uint32_t id);
void SetACL(Object& object, uint32_t id, const security::ACL& acl);

// An empty blob gives Null.
VarData GetVarData(const Object& object, uint32_t id);
void SetVarData(Object& object, uint32_t id, const VarData& value);

// An empty blob gives the credentials of the factory's default creator.
vel::RefPtr<ICredentials> GetCredentials(const Object& object, uint32_t id,
                                         const CredentialsFactory& factory);
void SetCredentials(Object& object, uint32_t id, const ICredentials& credentials);

// An empty source leaves the target as it is.
void CopyBlobData(const Object& source, Object& target, uint32_t id);

}  // namespace kq::dorvik::config::qcs
