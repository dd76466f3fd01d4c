#pragma once
// A message box: a text and up to two buttons over a dimmed screen; it closes when pressed.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CBackClosable.h"

/// The picture of a message box button, under "messagebox/".
enum MsgButtonType : int {
    MSG_BTN_UNLOCK = 0,   ///< "msg_btn_unlock"
    MSG_BTN_UPDATE = 1,   ///< "msg_btn_update"
    MSG_BTN_OK = 2,       ///< "msg_btn_ok"
    MSG_BTN_IGNORE = 3,   ///< "msg_btn_ignore"
    MSG_BTN_CANCEL = 4,   ///< "msg_btn_cancel"
    MSG_BTN_PURCHASE = 5, ///< "msg_btn_purchase"
    MSG_BTN_NONE = 6,     ///< no button
};

/// A message box. While shown it takes every touch first (most urgent priority, swallowed) and
/// hands it only to its buttons. Pressing a button removes the box, then calls that side's
/// handler on the target with the button as sender. A box is shown once and not reused.
class CMsgBox : public zen::LayerColor, public CBackClosable {
public:
    /// Tag of a shown box in the running scene.
    static constexpr int kShowTag = 2147483646;

    /// The general box: "Arial" 22 text and one-picture buttons; the target and the handlers
    /// may be null. Null (logged) without text or when a picture cannot be read.
    static CMsgBox* create(const std::string& text, MsgButtonType left, MsgButtonType right, zen::Ref* target,
                           zen::SelCallFuncO leftHandler, zen::SelCallFuncO rightHandler);
    /// One two-picture button in the default font; null (logged) without text or target.
    static CMsgBox* createWithSystemFont(const std::string& text, MsgButtonType type, zen::Ref* target,
                                         zen::SelCallFuncO handler);
    /// Two two-picture buttons in the default font; null (logged) without text.
    static CMsgBox* createWithSystemFont(const std::string& text, MsgButtonType left, MsgButtonType right,
                                         zen::Ref* target, zen::SelCallFuncO leftHandler,
                                         zen::SelCallFuncO rightHandler);

    /// The picture name of `type` ("msg_btn_ok" …); "" for no button.
    static std::string buttonPictureName(MsgButtonType type);

    /// The target of the handlers (retained), or null.
    virtual zen::Ref* getSelector() const;
    /// Retains `target` as the handlers' target and releases the old one.
    virtual void setSelector(zen::Ref* target);

    /// Adds the box to the running scene at the top z-order with tag kShowTag, unless it
    /// already has a parent.
    void show();
    /// The left button: removes the box, then calls the left handler.
    void onLeft(zen::Ref* sender);
    /// The right button: removes the box, then calls the right handler.
    void onRight(zen::Ref* sender);

    /// The back key presses the cancel (or ignore) button, else a lone ok button; a box with
    /// neither stays open, for its owner to remove.
    bool closeByBackKey() override;

    /// Registers at the most urgent priority, swallowing.
    void registerWithTouchDispatcher() override;
    /// Claims every touch and hands it to the buttons.
    bool onTouchBegan(zen::Touch* touch) override;
    /// Hands the move to the buttons while they follow the touch.
    void onTouchMoved(zen::Touch* touch) override;
    /// Hands the end to the buttons while they follow the touch, then forgets it.
    void onTouchEnded(zen::Touch* touch) override;
    /// Hands the cancel to the buttons while they follow the touch, then forgets it.
    void onTouchCancelled(zen::Touch* touch) override;

    /// Left button picture.
    MsgButtonType getLeftType() const { return m_eLeftType; }
    /// Right button picture.
    MsgButtonType getRightType() const { return m_eRightType; }
    /// The background picture.
    zen::Sprite* getBackground() const { return m_pBackground; }
    /// The text.
    zen::LabelTrueType* getLabel() const { return m_pLabel; }
    /// The menu of the buttons.
    zen::Menu* getMenu() const { return m_pMenu.get(); }
    /// The left button, or null.
    zen::MenuItem* getLeftButton() const { return m_pLeftButton; }
    /// The right button, or null.
    zen::MenuItem* getRightButton() const { return m_pRightButton; }

    /// Use the create functions; public for the engine's two-phase construction.
    CMsgBox() = default;

private:
    enum class Look { General, SystemFont };
    bool initBox(const std::string& text, MsgButtonType left, MsgButtonType right, zen::Ref* target,
                 zen::SelCallFuncO leftHandler, zen::SelCallFuncO rightHandler, Look look);
    zen::MenuItem* makeButton(MsgButtonType type, zen::SelCallFuncO handler, Look look);
    static CMsgBox* build(const std::string& text, MsgButtonType left, MsgButtonType right, zen::Ref* target,
                          zen::SelCallFuncO leftHandler, zen::SelCallFuncO rightHandler, Look look);

    MsgButtonType m_eLeftType = MSG_BTN_NONE;    ///< left button picture
    MsgButtonType m_eRightType = MSG_BTN_NONE;   ///< right button picture
    zen::RefPtr<zen::Ref> m_pTarget;             ///< target of the handlers
    zen::SelCallFuncO m_pLeftHandler = nullptr;  ///< called after the left button closed the box
    zen::SelCallFuncO m_pRightHandler = nullptr; ///< called after the right button closed the box
    zen::Sprite* m_pBackground = nullptr;        ///< child
    zen::LabelTrueType* m_pLabel = nullptr;      ///< child
    zen::RefPtr<zen::Menu> m_pMenu;              ///< child holding the buttons
    zen::MenuItem* m_pLeftButton = nullptr;      ///< child of the menu
    zen::MenuItem* m_pRightButton = nullptr;     ///< child of the menu
    bool m_bMenuTouchActive = false;             ///< the menu accepted the current touch
    int m_iMenuTouchId = 0;                      ///< id of the touch the menu follows
};
