#pragma once

#include <string>

#include "dialogs/DialogLayout.h"
#include "platform/Log.h"

// The node of that name in the layout as a widget of kind T; null when absent (logged by the
// lookup) or of another kind (logged here): the steps that need it are skipped.
template <class T>
T* dialog_widget(const DialogLayout& layout, const std::string& name, plat::Node* under = nullptr) {
    plat::Node* node = layout.find(name, under);
    T* found = node != nullptr ? node->template as<T>() : nullptr;
    if (node != nullptr && found == nullptr) {
        plat::log("dialog", "\"" + layout.file() + "\": \"" + name + "\" is not of the kind looked for; step skipped");
    }
    return found;
}
