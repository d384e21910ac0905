// One aspect of the character format of a range at a time: the font family
// by name, the colours as canvas colours, the point size and the attribute
// row as 32-bit masks with toggling. Each builds a record and a mask that
// cover only that aspect and goes through the masked style and font calls.
// A range of none means the selection; the getters read the selection and
// answer whether the value is the same throughout it.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeCanvasColor;
struct TeSelectPair;

// The longest family name a font record keeps.
constexpr std::int32_t kTeMaxFontName = 63;

// name is length-prefixed; at most 63 characters are taken. Every other
// field of the range's font becomes 0.
void TeSetFontByName(TeMemRef record, const std::uint8_t* name, const TeSelectPair* range, std::int16_t drawMode);
// out (64 bytes) gets the length-prefixed family name.
bool TeGetFontName(TeMemRef record, std::uint8_t* out);

void TeSetTextColor(TeMemRef record, const TeCanvasColor& color, const TeSelectPair* range, std::int16_t drawMode);
void TeSetBackColor(TeMemRef record, const TeCanvasColor& color, const TeSelectPair* range, std::int16_t drawMode);
// Uniform when red, green and blue each agree.
bool TeGetTextColor(TeMemRef record, TeCanvasColor& out);
bool TeGetBackColor(TeMemRef record, TeCanvasColor& out);

// Whole points.
void TeSetPointSize(TeMemRef record, std::int32_t size, const TeSelectPair* range, std::int16_t drawMode);
// Rounded to the nearest whole point.
bool TeGetPointSize(TeMemRef record, std::int32_t& out);

// Sets the attributes of the mask's bits to the bits. An attribute being
// set that the whole range already has is turned off instead; all caps and
// lower case exclude each other; small caps get 75 (per cent) and super-
// and subscript 3 (points). Bits 0 with a mask of -1 clear every attribute.
// The twelfths attribute (20) is never changed.
void TeSetStyleBits(TeMemRef record, std::uint32_t bits, std::uint32_t mask, const TeSelectPair* range,
                    std::int16_t drawMode);
// bits: the attributes on; answers (and gives in uniform) the attributes
// that are the same throughout.
std::uint32_t TeGetStyleBits(TeMemRef record, std::uint32_t& bits, std::uint32_t& uniform);
