#pragma once
// A one-page information popup: a new block kind, the thunderbolt item or a level bonus, with one check
// button. A page closes only through its check button or the back key (taps outside do nothing). The
// check button of a bonus page grants what its image promises, marks the theme's level bonus as taken
// and stores both records; a page may name the page that slides in once it has slid out.
#include <string>

#include "PopupBase.h"

class PopupBlockInfo : public PopupBase {
public:
    /// The check button and its extra touch area.
    static constexpr const char* BUTTON_FILE = "popup_btnCheck.png";
    static constexpr eng::Size BUTTON_MARGIN{80, 20};
    /// Every bonus page's image name starts so.
    static constexpr const char* BONUS_PREFIX = "popup_contentBonus";
    /// The bonus pages and what their check button grants.
    static constexpr const char* BONUS_LIFE5 = "popup_contentBonus_life5.png";
    static constexpr const char* BONUS_THUNDERBOLT3 = "popup_contentBonus_thunderbolt3.png";
    static constexpr const char* BONUS_THUNDERBOLT1 = "popup_contentBonus_thunderbolt1.png";

    /// A page without content (autoreleased), or null when the creation fails.
    static PopupBlockInfo* create();
    /// A page showing the image `file`, which also decides its grant; not yet shown, with no next page.
    static PopupBlockInfo* createWithContentFile(std::string file);

    /// Image file of this page.
    virtual std::string getContentFile() const;
    virtual void setContentFile(std::string file);
    /// Image file of the page shown after this one; empty for none.
    virtual std::string getNextContentFile() const;
    virtual void setNextContentFile(std::string file);

    bool init() override;
    /// The base panel.
    void createBackground() override;
    /// Switches the outside-tap rule off, then the check button.
    void createMenu() override;
    /// The check button: the grant, the bonus mark, then close or chain to the next page.
    void listenerMenu(eng::Ref* sender) override;

protected:
    PopupBlockInfo() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    std::string contentFile;
    std::string nextContentFile;
};
