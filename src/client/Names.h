#pragma once

// The checks of the names that callers give. Each accepts null, and throws the code that it names.
namespace kq::client {

inline bool IsNullOrEmpty(const char* text) { return !text || *text == '\0'; }

void ValidateProcessName(const char* name);   // QRBErrorInvalidProcessName
void ValidateVariableName(const char* name);  // QRBErrorInvalidNetworkVariableName
void ValidateFolderName(const char* name);    // QRBErrorInvalidFolderName
void ValidatePath(const char* path);          // QRBErrorInvalidPath

// QRBErrorInvalidNetworkVariableName. True for an item of the system process.
bool ValidateURL(const char* url);

}  // namespace kq::client
