/*
 * Answers which hint the views get for an object's change, addition, deletion or selection, from
 * one constant table with a row per object type.
 */
#include "model/ViewHint.h"

#include <array>

namespace pelio {

namespace {

// An empty column means that event has no hint for the type.
struct TypeHints {
  ObjectType type;
  std::optional<Hint> changed;
  std::optional<Hint> added;
  std::optional<Hint> deleted;
  std::optional<Hint> selected;
};

// Background gives the same hint for all three edits, so the hint alone cannot tell them apart.
constexpr std::array<TypeHints, 7> kTypeHints{{
    {ObjectType::SceneInfo, Hint::SceneInfoChanged, std::nullopt, std::nullopt, Hint::SceneInfoSelected},
    {ObjectType::Action, Hint::ActionChanged, Hint::ActionAdded, Hint::ActionDeleted, Hint::ActionSelected},
    {ObjectType::Background, Hint::BackgroundChanged, Hint::BackgroundChanged, Hint::BackgroundChanged,
     Hint::BackgroundSelected},
    {ObjectType::SceneImage, Hint::ImageChanged, Hint::ImageAdded, Hint::ImageDeleted, Hint::ImageSelected},
    {ObjectType::KeyFrame, std::nullopt, Hint::ImageChanged, Hint::ImageChanged, std::nullopt},
    {ObjectType::ImageElement, std::nullopt, Hint::ElementAdded, Hint::ElementDeleted, std::nullopt},
    {ObjectType::SoundElement, std::nullopt, Hint::ElementAdded, Hint::ElementDeleted, std::nullopt},
}};

// Null for a type without a row; both callers turn that into no hint.
const TypeHints* Find(ObjectType type) {
  for (const TypeHints& row : kTypeHints)
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace

std::optional<Hint> HintFor(ObjectType type, UndoKind kind) {
  const TypeHints* row = Find(type);
  if (!row) return std::nullopt;
  switch (kind) {
    case UndoKind::Added:
      return row->added;
    case UndoKind::Deleted:
      return row->deleted;
    case UndoKind::Modified:
      return row->changed;
    // None and Reordered have no column, so even a reordered SceneImage gets nothing here, not
    // ImageReordered.
    default:
      return std::nullopt;
  }
}

std::optional<Hint> SelectedHintFor(ObjectType type) {
  const TypeHints* row = Find(type);
  // A KeyFrame has a row, yet still yields none: its selected column is empty.
  return row ? row->selected : std::nullopt;
}

}  // namespace pelio
