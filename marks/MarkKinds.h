// Every kind of mark, with the names it goes by in each place: the measuring
// tool that draws it, the code its marks carry, the word that starts its line
// in the mark file, and the main form's action that chooses the tool. A new
// kind is a new row here and its mark class.
#pragma once

#include "ItemType.h"
#include "MeasureKind.h"

#include <QString>

#include <memory>

class Mark;
class MarkHost;
class MarkLine;

struct MarkKind
{
    MeasureKind tool;     // None for a kind that no measuring tool draws
    ItemType::Code code;  // shared by kinds the mark file does not tell apart by code
    const char* typeWord; // null for a tool whose marks are never kept
    const char* action;   // the form's action choosing the tool; null for none
    int points;           // that place a mark of the kind; 0 for any number
    std::unique_ptr<Mark> (*make)(MarkHost* scene);
    // Null where typeWord is.
    std::unique_ptr<Mark> (*read)(const MarkLine& line, MarkHost* scene);
};

namespace MarkKinds {

// In the order of the form's measuring menu, the kind no tool draws last.
const MarkKind* begin();
const MarkKind* end();

// Null when no kind has it.
const MarkKind* ofTool(MeasureKind tool);
const MarkKind* ofTypeWord(const QString& word);

} // namespace MarkKinds
