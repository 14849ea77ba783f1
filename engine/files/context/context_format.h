// What the context file's writer and reader share: its keywords, the integer constants that
// stand for numbers, and the effect lines (an attribute keyword and its value) that groups, flag
// models, pattern models, filter values and ranges carry. The legend file writes the same lines.
#pragma once

#include <cstdint>
#include <string>

#include "files/text/text_scanner.h"
#include "store/record.h"

namespace vesk {

class NetOut;

// Keywords of the context file beside those it shares with the net files (net_parser.h).
enum ContextWord : int {
    cwFVERSION = 500,
    cwBEGIN_PATTERN_MODEL,
    cwEND_PATTERN_MODEL,
    cwFText,
    cwFIGURINE,
    cwFLinkDrawMode,
    cwF_DISCONTINUOUS,
    cwF_CONTINUOUS,
    cwFOrientation,
    cwF_ORIENTED,
    cwF_NOT_ORIENTED,
    cwFSegmentRelativeSpacing,
    cwFRelativeSpacing,
    cwFAbsoluteSpacing,
    cwFSegmentAbsoluteSpacing,
    cwFPatternWidthSpacing,
    cwFColorMode,
    cwF_SLAVE,
    cwF_NOT_SLAVE,
    cwBEGIN_GROUP,
    cwEND_GROUP,
    cwFGroupObjectType,
    cwF_NODE,
    cwF_LINK,
    cwF_DRAWING,
    cwBEGIN_FLAG_MODEL,
    cwEND_FLAG_MODEL,
    cwFNotes,
    cwFLegendVisibility,
    cwFPatternModel,
    cwFPolarShift,
    cwFXYShift,
    cwFPositionOnSegment,
    cwFDefaultNodeGroup,
    cwFDefaultLinkGroup,
    cwFDefaultDrawingGroup,
    cwBEGIN_PROPERTY,
    cwEND_PROPERTY,
    cwFGroup,
    cwFPropertyType,
    cwF_DISCRETE,
    cwF_BOUNDED,
    cwF_TEXTUAL,
    cwF_DIRECT,
    cwFValueType,
    cwF_INT,
    cwF_FLOAT,
    cwF_STRING,
    cwFGraphicEffect,
    cwFStatus,
    cwF_ENABLED,
    cwF_DISABLED,
    cwFLabelDisplayMode,
    cwF_PROPERTY_VALUE,
    cwF_FILTER_NAME,
    cwNULL,
    cwFDisplayFlagModel,
    cwFLabelPort,
    cwFLabelPosition,
    cwF_ABOVE,
    cwF_BELOW,
    cwFLabelPositionOnLink,
    cwFStringLength,
    cwFDecimalPrecision,
    cwFDiscreteFilter,
    cwFBoundedFilter,
    cwFFilterStatus,
    // Words that stand for an integer: kIntConstantBase plus their place in the table.
    cwIntConstantBase = 800,
};

// The keyword table of the context reader.
const KeywordTable& ContextKeywords();

// The integer a constant word stands for; false for another id.
bool IntConstantOfWord(int id, std::int32_t& value);

// Whether effects of the code have a line of their own (graphic, geometry, state and frame
// attributes, symbol, pattern model, arrow mode).
bool IsFileEffectCode(int code);

// The keyword of an effect code, or empty.
std::u16string_view EffectKeyword(int code);

// A graphic effect as the files carry it: the code and its value in the code's form.
enum class EffectForm : std::uint8_t { Int, Real, Text, Object };
struct FileEffect {
    int code = 0;
    EffectForm form = EffectForm::Int;
    std::int32_t i = 0; // integers, words, characters
    double d = 0;
    std::u16string s;       // a symbol name
    void* object = nullptr; // a pattern model
};

// "\tKeyword\tvalue\n": the value written in the code's form (words for enumerations and
// two-state attributes, a quoted symbol name, PATTERN_MODEL (key) for a pattern model).
// patternRefGap puts a blank before the pattern model's "(" as effect lines of filters do.
void WriteEffectText(NetOut& out, const FileEffect& effect, bool patternRefGap);

// A sub-graphic effect's head: head (say "\t\tFSubGraphicEffect"), two blanks, the quoted symbol,
// three blanks, the quoted subsymbol and after.
void WriteSubGraphicHead(NetOut& out, std::u16string_view head, std::u16string_view symbol,
                         std::u16string_view subsymbol, std::u16string_view after);

// The effect an effect record holds (group entry, pattern model entry or filter effect): value
// fields by the code's kind, the symbol and pattern model by their relations.
FileEffect GroupEffectOf(Record* entry);
FileEffect FilterEffectOf(Record* effect);

// A group reference: a predefined group's word, else FLAG_MODEL(key) or GROUP(key).
void WriteGroupReference(NetOut& out, Record* group);
// A pattern model's key between parentheses, with a blank before them when asked.
void WritePatternReference(NetOut& out, Record* model, bool gap);

} // namespace vesk
