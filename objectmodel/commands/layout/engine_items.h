// Small typed access to the engine for the layout commands: lists taken as
// vectors, named user data items used as working values, node positions and
// moves, and the view and net named by the command context.
#pragma once

#include "vesk/vesk.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace vesk::objectmodel::commands {

// Working values of one command, held per engine object in a table of the
// process rather than as engine user data: a layout sets and clears several
// per object, and a table keeps that at the cost of a hash lookup. Every
// command removes what it set before it ends.
enum class Work : unsigned char {
    InList,
    Mark,
    Rank,
    Depth,
    Main,
    Index,
    Angle,
    DatX,
    DatY,
    Count
};
inline constexpr Work kInList = Work::InList; // takes part in the current layout
inline constexpr Work kMark = Work::Mark;     // visited by the current walk
inline constexpr Work kRank = Work::Rank;     // breadth-first level from the root, from 1
inline constexpr Work kDepth = Work::Depth;   // deepest rank below a node
inline constexpr Work kMain = Work::Main;     // on the main line of the tree
inline constexpr Work kIndex = Work::Index;   // slot across the levels
inline constexpr Work kAngle = Work::Angle;   // angle of a link at its parent
inline constexpr Work kDatX = Work::DatX;     // new position of a dispatched node
inline constexpr Work kDatY = Work::DatY;

// A link reversed for a layout carries this engine user data item until it
// is reversed back; tree building leaves it on the link for later layouts.
inline constexpr const char16_t* kReverse = u"REVERSE";

// Engine constants the commands pass.
inline constexpr int kOutgoing = 2045;
inline constexpr int kIncoming = 2044;
inline constexpr int kBothWays = -1;
inline constexpr int kDeleteLinkPoints = 2058;
inline constexpr int kKeepLinkPoints = 2059;
inline constexpr int kLinkPort = 2027;
inline constexpr int kNodeX = 1168;
inline constexpr int kNodeY = 1169;
inline constexpr int kMagneticStep = 1207;

using Objects = std::vector<void*>;

struct Point {
    double x = 0;
    double y = 0;
};

// The list's objects in chain order; the list is released. A null list is empty.
Objects TakeObjects(FObjectList* list);
// A new engine list of the objects, for the caller to release.
FObjectList* MakeList(const Objects& objects);

bool HasItem(void* object, Work key);
std::optional<int> IntItem(void* object, Work key);
std::optional<double> DoubleItem(void* object, Work key);
void SetIntItem(void* object, Work key, int value);
void SetDoubleItem(void* object, Work key, double value);
void DeleteItem(void* object, Work key);
void DeleteItems(const Objects& objects, std::initializer_list<Work> keys);
void SetIntItems(const Objects& objects, Work key, int value);
// Whether any working value is held for the object.
bool HasWorkingValues(void* object);

// Engine user data items of an object.
bool HasItem(void* object, const char16_t* key);
// The number of an integer or double item; missing when absent or of another kind.
std::optional<double> DoubleItem(void* object, const char16_t* key);
void SetIntItem(void* object, const char16_t* key, int value);
void DeleteItem(void* object, const char16_t* key);

Point NodePosition(void* node);
void MoveNodeTo(void* node, Point p, int linkPointMode = kDeleteLinkPoints);
// The link's origin and extremity nodes (null for a loose end).
std::pair<void*, void*> LinkEnds(void* link);
// The other end of a link with two different end nodes, one of them the node; null otherwise.
void* OtherEnd(void* link, void* node);
// The end point of the link in the space; the fallback when the engine has none.
Point LinkEndPoint(void* space, void* link, int end, Point fallback);

// The space or net of that name; null when there is none.
void* FindSpaceByName(std::u16string_view name);
void* FindNet(std::u16string_view name);
// The first net shown in the space; null when none.
void* NetOfSpace(void* space);
// The name of an engine object; empty when it has none.
std::u16string ItemName(void* object);
// Attribute 1023 unset or 1.
bool IsVisible(void* object);
// Redraws the net in every space that shows it.
void RedisplayNet(void* net);
// Redraws the space whole.
void RedisplaySpace(void* space);

} // namespace vesk::objectmodel::commands
