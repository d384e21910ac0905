// The beat board's view: a board view whose lasso shows as a rubber band
// above the boxes while the board runs one (the board view's own).
#pragma once

#include "Desktop/Boards/MCBoardView.h"

class MCBeatBoardView : public MCBoardView {
    Q_OBJECT

public:
    explicit MCBeatBoardView(QWidget* parent = nullptr);
    ~MCBeatBoardView() override;
};
