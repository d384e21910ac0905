// Mac Roman, the core's character set: conversion to and from Unicode and
// the case and class of each byte, from fixed tables rather than the C locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MQMacRoman {

char32_t ToUnicode(unsigned char byte);
// The Mac Roman byte for a code point, or -1 when it has none.
int FromUnicode(char32_t cp);

std::string ToUtf8(std::string_view macRoman);
// ToUtf8 at the end of out: a writer converts into its own buffer.
void AppendToUtf8(std::string& out, std::string_view macRoman);
// Appends the UTF-8 form of a code point; nothing for a surrogate or a
// value past U+10FFFF, which have none.
void AppendUtf8(std::string& out, char32_t cp);
// Strict: "" when any character has no Mac Roman form (or the UTF-8 is malformed).
std::string FromUtf8Strict(std::string_view utf8, bool* ok = nullptr);
// Lossy: each such character becomes the substitute.
std::string FromUtf8Lossy(std::string_view utf8, char substitute = '?');
// Whether every sequence of the text is well-formed UTF-8.
bool IsWellFormedUtf8(std::string_view utf8);

// Unicode text as a script holds it. The text is composed first (a letter
// typed with a combining accent becomes the accented letter), the spaces,
// dashes and quotes Mac Roman has stand for their look-alikes, and the
// zero-width and direction marks are dropped.
struct ScriptText {
    std::string text;
    // Characters as the writer sees them (a letter with its marks, an emoji
    // with its modifiers) that Mac Roman cannot hold.
    int unheld = 0;
    // The first few distinct of them, in UTF-8.
    std::vector<std::string> examples;
};
inline constexpr std::size_t kUnheldExamples = 3;
// Each unheld character becomes the substitute, or nothing without one.
ScriptText ToScriptText(std::string_view utf8, std::optional<char> substitute);

unsigned char ToUpper(unsigned char byte);
unsigned char ToLower(unsigned char byte);
// ToLower's table, for loops over long texts.
const unsigned char* LowerTable();
bool IsLetter(unsigned char byte);
bool IsDigit(unsigned char byte);
bool IsAlnum(unsigned char byte);
bool IsSpace(unsigned char byte);
bool IsPunct(unsigned char byte);
bool IsUpper(unsigned char byte);
bool IsLower(unsigned char byte);

} // namespace MQMacRoman
