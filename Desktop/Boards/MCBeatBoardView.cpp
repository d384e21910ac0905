/*
 * Adds nothing to the base board view but its own type.
 */
#include "Desktop/Boards/MCBeatBoardView.h"

MCBeatBoardView::MCBeatBoardView(QWidget* parent) : MCBoardView(parent) {}

MCBeatBoardView::~MCBeatBoardView() = default;
