// The desk: routines the scene starts by name (from its animation events) to show the keyboard
// and the book and to finish the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace game {

class Table_Obj : public eng::Component {
 public:
  eng::ObjectHandle keyboard;
  eng::ObjectHandle book;

  void OnWake() override;

  eng::Routine keyboard_On();
  eng::Routine book_On();
  eng::Routine Level_Completed();
};

}  // namespace game
