#pragma once

// An INI document in memory: sections of tagged entries, with their comments and line numbers.
//
// Texts are narrow and end with a NUL; a null one counts as empty. Unless the document is
// case-sensitive, names are compared without regard to case and surrounding white space. A lookup
// returns 1 when it finds its entry, 0 when it doesn't, and else an IniError. Nothing throws. A
// document is for one thread at a time.

#include <cstddef>
#include <cstdint>

struct IniDoc;

enum IniError : int32_t {
  IniErrorLineTooNarrow = -2,  // The tag leaves no room for a value in a continuation line.
  IniErrorWideEncoding = -3,   // UTF-16 or UTF-32.
  IniErrorNoStoredPath = -4,
  IniErrorEmptyName = -6,
  IniErrorOutOfMemory = -12,
  IniErrorNotWritable = -13,
  IniErrorBadPath = -22,
  IniErrorWriteFailed = -28,
  IniErrorOpenForReading = -5001,
  IniErrorReadFailed = -5002,
  IniErrorNoTemporaryName = -5003,
  IniErrorOpenForWriting = -5004,
  IniErrorNotAnInt = -5021,
  IniErrorNotAUInt = -5022,
  IniErrorNotADouble = -5023,
  IniErrorNotABool = -5024,
};

enum IniReadOption : uint32_t {
  IniReadEmptyValues = 1,
  IniReadStripDoubleQuotes = 2,
  IniReadStripSingleQuotes = 4,
  // ":" and ":=" separate too, and entries before the first header go to the section "(null)".
  IniReadLooseSyntax = 8,
  // Keeps comments and unparsable lines, unless the document is sorted.
  IniReadComments = 16,
  IniReadDefaults = IniReadStripDoubleQuotes,
};

enum IniWriteOption : uint32_t {
  IniWriteByteOrderMark = 1,
  // Writes a temporary file, which then replaces the target in one step.
  IniWriteSafely = 2,
  // That file is ini$$N.TMP with a free N, not the target's name with the extension TMP.
  IniWriteNumberedTemporary = 4,
  IniWriteSpacedSeparator = 8,
  IniWriteComments = 16,
  IniWriteDefaults = IniWriteSafely | IniWriteNumberedTemporary | IniWriteSpacedSeparator,
};

// A sorted document keeps its sections and entries in the order of their names. Null when memory
// runs out.
IniDoc* IniDoc_Create(bool sorted);
void IniDoc_Destroy(IniDoc* doc);

// Both return 0 or an IniError. Reading replaces the contents.
int32_t IniDoc_ReadFile(IniDoc* doc, const char* path);
int32_t IniDoc_WriteFile(IniDoc* doc, const char* path);

// Whether the file last read or written has been written since: 1, 0 or an IniError.
int32_t IniDoc_FileChanged(const IniDoc* doc);

// The puts return 1 or an IniError. A String is escaped and quoted, a RawString only quoted.
int32_t IniDoc_Put(IniDoc* doc, const char* section, const char* tag, const char* value,
                   char quote);
int32_t IniDoc_PutString(IniDoc* doc, const char* section, const char* tag, const char* text);
int32_t IniDoc_PutRawString(IniDoc* doc, const char* section, const char* tag, const char* text);
int32_t IniDoc_PutStringEx(IniDoc* doc, const char* section, const char* tag, const char* text,
                           bool quoted, bool escaped);
int32_t IniDoc_PutInt(IniDoc* doc, const char* section, const char* tag, int32_t value);
int32_t IniDoc_PutUInt(IniDoc* doc, const char* section, const char* tag, uint32_t value);
int32_t IniDoc_PutDouble(IniDoc* doc, const char* section, const char* tag, double value);
int32_t IniDoc_PutBool(IniDoc* doc, const char* section, const char* tag, bool value);

// The text belongs to the document, and is valid until the next get. Null when not found.
int32_t IniDoc_GetString(IniDoc* doc, const char* section, const char* tag, const char** text);
int32_t IniDoc_GetRawString(IniDoc* doc, const char* section, const char* tag, const char** text);

// The caller passes the text to free(). Null when not found.
int32_t IniDoc_GetStringCopy(IniDoc* doc, const char* section, const char* tag, char** text);
int32_t IniDoc_GetRawStringCopy(IniDoc* doc, const char* section, const char* tag, char** text);

// The text is cut to fit with its NUL. Empty when not found.
int32_t IniDoc_GetStringIntoBuffer(IniDoc* doc, const char* section, const char* tag, char* buffer,
                                   size_t size);
int32_t IniDoc_GetRawStringIntoBuffer(IniDoc* doc, const char* section, const char* tag,
                                      char* buffer, size_t size);

// A blank value counts as not found. The value is set only when the result is 1.
int32_t IniDoc_GetInt(IniDoc* doc, const char* section, const char* tag, int32_t* value);
int32_t IniDoc_GetUInt(IniDoc* doc, const char* section, const char* tag, uint32_t* value);
int32_t IniDoc_GetDouble(IniDoc* doc, const char* section, const char* tag, double* value);
int32_t IniDoc_GetBool(IniDoc* doc, const char* section, const char* tag, bool* value);

int32_t IniDoc_HasSection(const IniDoc* doc, const char* section);
int32_t IniDoc_HasItem(IniDoc* doc, const char* section, const char* tag);
int32_t IniDoc_ItemCount(const IniDoc* doc, const char* section);

// Indices count from 1. The text belongs to the document, and is valid until it is changed there.
int32_t IniDoc_NthSectionName(const IniDoc* doc, int32_t index, const char** name);
int32_t IniDoc_NthItemName(const IniDoc* doc, const char* section, int32_t index,
                           const char** name);
int32_t IniDoc_NthItemValue(const IniDoc* doc, const char* section, int32_t index,
                            const char** value);

// Lines count from 1; -1 stands for what is missing or didn't come from a file.
int32_t IniDoc_SectionLine(const IniDoc* doc, const char* section);
int32_t IniDoc_ItemLine(IniDoc* doc, const char* section, const char* tag);
// Of the entry that was last found.
int32_t IniDoc_LastAccessLine(const IniDoc* doc);
// Of the first line that is no header, entry or comment, a blank one included.
int32_t IniDoc_FirstBadLine(const IniDoc* doc);

// The comments of what is removed pass to what follows it.
int32_t IniDoc_RemoveItem(IniDoc* doc, const char* section, const char* tag);
int32_t IniDoc_RemoveSection(IniDoc* doc, const char* section);
// 0 also when the new name is empty or another section's.
int32_t IniDoc_RenameSection(IniDoc* doc, const char* section, const char* newName);

// Sort everything, the entries of one section, or only the sections. They then stay in order.
int32_t IniDoc_Sort(IniDoc* doc);
int32_t IniDoc_SortSection(IniDoc* doc, const char* section);
int32_t IniDoc_SortSections(IniDoc* doc);

// Both return the previous setting. Without replace, a repeated tag makes a further entry.
bool IniDoc_SetReplace(IniDoc* doc, bool replace);
bool IniDoc_SetCaseSensitive(IniDoc* doc, bool caseSensitive);

// An entry wider than the width, at first 80, is written as numbered continuation lines, which end
// after the break character where they can (0 for none). Both return 1.
int32_t IniDoc_SetWriteOptions(IniDoc* doc, uint32_t width, char breakCharacter, uint32_t options);
int32_t IniDoc_SetReadOptions(IniDoc* doc, uint32_t options);
