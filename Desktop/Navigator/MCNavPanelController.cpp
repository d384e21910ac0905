/*
 * Gives every panel a virtual destructor and the placeholder an empty widget, created and deleted
 * here where QWidget is a complete type.
 */
#include "Desktop/Navigator/MCNavPanelController.h"

#include <QWidget>

MCNavPanelController::~MCNavPanelController() = default;

MCNavPlaceholderPanel::MCNavPlaceholderPanel() : mView(std::make_unique<QWidget>()) {}

MCNavPlaceholderPanel::~MCNavPlaceholderPanel() = default;

QWidget* MCNavPlaceholderPanel::GetView()
{
    return mView.get();
}
