// Mac Roman, the core's character set: conversion to and from Unicode and
// the case and class of each byte, from fixed tables rather than the C locale.
#pragma once

#include <string>
#include <string_view>

namespace MQMacRoman {

char32_t ToUnicode(unsigned char byte);
// The Mac Roman byte for a code point, or -1 when it has none.
int FromUnicode(char32_t cp);

std::string ToUtf8(std::string_view macRoman);
// Appends the UTF-8 form of a code point; nothing for a surrogate or a
// value past U+10FFFF, which have none.
void AppendUtf8(std::string& out, char32_t cp);
// Strict: "" when any character has no Mac Roman form (or the UTF-8 is malformed).
std::string FromUtf8Strict(std::string_view utf8, bool* ok = nullptr);
// Lossy: each such character becomes the substitute.
std::string FromUtf8Lossy(std::string_view utf8, char substitute = '?');

unsigned char ToUpper(unsigned char byte);
unsigned char ToLower(unsigned char byte);
bool IsLetter(unsigned char byte);
bool IsDigit(unsigned char byte);
bool IsAlnum(unsigned char byte);
bool IsSpace(unsigned char byte);
bool IsPunct(unsigned char byte);
bool IsUpper(unsigned char byte);
bool IsLower(unsigned char byte);

} // namespace MQMacRoman
