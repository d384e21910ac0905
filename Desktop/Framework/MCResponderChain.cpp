// Building and walking the responder chain.
#include "Desktop/Framework/MCResponderChain.h"

#include "Desktop/Framework/MCResponder.h"

#include <QWidget>

#include <algorithm>
#include <map>

namespace {

struct Registry {
    std::map<const QWidget*, MCResponder*> documents;
    MCResponder* application = nullptr;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

void MCResponderChain::SetDocumentResponder(const QWidget* window, MCResponder* document)
{
    if (!window)
        return;
    if (document)
        GetRegistry().documents[window] = document;
    else
        GetRegistry().documents.erase(window);
}

void MCResponderChain::SetApplicationResponder(MCResponder* application) { GetRegistry().application = application; }

void MCResponderChain::Forget(const MCResponder* responder)
{
    Registry& registry = GetRegistry();
    std::erase_if(registry.documents, [responder](const auto& entry) { return entry.second == responder; });
    if (registry.application == responder)
        registry.application = nullptr;
}

std::vector<MCResponder*> MCResponderChain::Chain(QWidget* window)
{
    std::vector<MCResponder*> chain;
    auto add = [&chain](MCResponder* responder) {
        if (responder && std::find(chain.begin(), chain.end(), responder) == chain.end())
            chain.push_back(responder);
    };
    Registry& registry = GetRegistry();
    if (window) {
        QWidget* top = window->window();
        QWidget* first = top->focusWidget() ? top->focusWidget() : top;
        for (QWidget* widget = first; widget; widget = widget->parentWidget()) {
            add(dynamic_cast<MCResponder*>(widget));
            if (widget == top)
                break;
        }
        const auto document = registry.documents.find(top);
        if (document != registry.documents.end())
            add(document->second);
    }
    add(registry.application);
    return chain;
}

bool MCResponderChain::ChainRespondsToAction(QWidget* window, const std::string& action)
{
    const auto chain = Chain(window);
    return std::any_of(chain.begin(), chain.end(), [&](MCResponder* r) { return r->RespondsToAction(action); });
}

bool MCResponderChain::TryToPerform(QWidget* window, const std::string& action, MQCommandID tag)
{
    // A responder that answers false did not do it (a window's commands by
    // number are only some of them): the next one is asked.
    for (MCResponder* responder : Chain(window)) {
        if (responder->RespondsToAction(action) && responder->PerformAction(action, tag))
            return true;
    }
    return false;
}

bool MCResponderChain::ChainValidatesItems(QWidget* window)
{
    const auto chain = Chain(window);
    return std::any_of(chain.begin(), chain.end(), [](MCResponder* r) { return r->ValidatesItems(); });
}

bool MCResponderChain::ValidateThroughChain(QWidget* window, const MCUserInterfaceItem& item)
{
    for (MCResponder* responder : Chain(window)) {
        if (responder->ValidatesItems())
            return responder->ValidateUserInterfaceItem(item);
    }
    return false;
}

MQUndoMgr* MCResponderChain::FindUndoManager(QWidget* window)
{
    for (MCResponder* responder : Chain(window)) {
        if (MQUndoMgr* manager = responder->GetUndoManager())
            return manager;
    }
    return nullptr;
}
