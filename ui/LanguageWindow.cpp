/*
 * Fills a list from LgeMgr's tables and hands the tapped row to LgeMgr::SetLanguage. The names
 * come from Keys_, but the row count and the chosen language come from Fonts, so both tables must
 * keep the same order.
 */
#include "ui/LanguageWindow.h"

#include "data/LgeMgr.h"
#include "data/LocalisedText.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/Events.h"

#include <string>

namespace mivo {

bool LanguageWindow::OnOpen() {
    List_ = tk::Ref<tk::List>(Find<tk::List>("_List"));
    if (tk::List* list = List_.Get()) {
        // The cells follow the language table, so a cell's place is the language's index.
        list->itemRenderer = [](int i, tk::Component& cell) {
            if (i >= 0 && i < static_cast<int>(LgeMgr::Keys_.size()))
                cell.SetText(std::string(LgeMgr::Keys_[static_cast<std::size_t>(i)]));
        };
        list->SetNumItems(static_cast<int>(LgeMgr::Fonts.size()));
        list->SetSelectedIndex(LgeMgr::CurLgeIndex_());
        list->ScrollToView(LgeMgr::CurLgeIndex_());
        Listen(list->onClickItem, [this](tk::EventContext& context) {
            if (const tk::List* l = List_.Get())
                OnChoose(l->ItemIndexOf(context.Item()));
        });
    }
    return UIBase::OnOpen();
}

void LanguageWindow::OnChoose(int index) {
    // Keeps the table access below in range: with 13 languages, 0 to 12 pass, while -1 or 13
    // leaves the language as it is.
    if (index < 0 || index >= static_cast<int>(LgeMgr::Fonts.size()))
        return;
    LgeMgr::SetLanguage(LgeMgr::Fonts[static_cast<std::size_t>(index)].first);
}

void LanguageWindow::ChangeLge() {
    SetTitle("语言！");
}

} // namespace mivo
