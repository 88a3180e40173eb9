// ShopPanel: the shop of unlockable items, opened additively over the home screen.
//
// One tab per content type of the catalog plus a VIP tab; each tab shows, page by page,
// a row of rewarded-video items, a row of VIP items and a grid of classic items (coin,
// mission and tournament items), as SkinBtn buttons made from a template. The random
// unlock buys a random locked coin item of the tab's type at the type's price and plays
// its button's unlock animation, which equips it; the free-money button adds coins.
// A 3D preview shows the tab's equipped item: on the car for paint jobs, as a model on
// a stand for wheels and accessories, as an effect spawned every few seconds for
// effects; a drag turns it, and it turns by itself again after a pause.
//
// The shop's own objects (item buttons, preview instances) exist only while it is open;
// the tab and page survive closing. Fields the template sets: the preview rig, its drag
// area and image, the tab parent, layout and templates, the page dots, the five
// buttons, the rows' parents and the item button template.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ads_management.h"
#include "app/config/game_assets.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/tween.h"
#include "game/input/slide_area_host.h"
#include "screens/menu/page_point_manager.h"
#include "screens/menu/shop_preview_container.h"
#include "screens/menu/shop_tab_btn.h"
#include "screens/menu/skin_btn.h"
#include "ui/push_button.h"
#include "ui/ui_panel.h"

namespace Zorvan::Scene::MainScene::UI {

class ShopPanel : public Zorvan::UI::AUIPanel {
  public:
    struct ShopTabContent {
        std::vector<const UnlockableContent*> m_classic_Assets;
        std::vector<const UnlockableContent*> m_RV_Assets;
        std::vector<const UnlockableContent*> m_VIP_Assets;
        int pageCount = 0;
        const std::vector<const UnlockableContent*>& Classic_Assets() const { return m_classic_Assets; }
        const std::vector<const UnlockableContent*>& RV_Assets() const { return m_RV_Assets; }
        const std::vector<const UnlockableContent*>& VIP_Assets() const { return m_VIP_Assets; }
    };
    // Sorts a type's items by claim type into the three groups and counts the pages.
    static ShopTabContent InitTabContent(const UnlockableContentInfo& info, int btnCountPerPage);

    engine::Ref<ShopPreviewContainer> m_shopPreviewContainer;
    engine::Ref<InputControllers::SlideAreaHost> m_slideAreaPreview;
    engine::Ref<engine::RectTransform> m_rawImgTfm;
    engine::Vec3 m_previewRotationSpeed{0.f, 30.f, 0.f};
    float m_previewRotSensitivity = 1.f;
    float m_autoRotDelay = 2.5f;
    float m_previewFxSpawnFrq = 2.f;
    engine::Ref<engine::ParticleSystemComponent> m_equipPS;
    engine::Ref<engine::LayoutGroup> m_horizontalLayoutGroup;
    engine::Ref<engine::RectTransform> m_tabBtnParent;
    bool m_showComingSoonTab = false;
    engine::Ref<engine::Object> m_comingSoonTab;
    engine::TemplateRef m_shopTabBtnPrefab;
    engine::TemplateRef m_shopTabVIPBtnPrefab;
    engine::Ref<PagePointManager> m_pagePointManager;
    engine::Ref<Zorvan::UI::PushButton> m_randomBuyBtn;
    engine::Ref<Zorvan::UI::PushButton> m_freeMoneyRVBtn;
    engine::Ref<Zorvan::UI::PushButton> m_leftArrowBtn;
    engine::Ref<Zorvan::UI::PushButton> m_rightArrowBtn;
    engine::Ref<Zorvan::UI::PushButton> m_homeBtn;
    engine::Ref<engine::Object> m_bigSkinBtnLineContainer;
    engine::Ref<engine::RectTransform> m_RVSkinBtnParent;
    engine::Ref<engine::RectTransform> m_VIPSkinBtnParent;
    engine::Ref<engine::RectTransform> m_gridSkinBtnParent;
    engine::TemplateRef m_skinBtnPrefab;
    int m_btnCountPerPage = 10;
    // The layer only the preview camera draws; -1 leaves instances on their own layer.
    int m_previewLayer = -1;

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnFrame() override;
    engine::Routine ShowPanelCR(float p_delay, bool p_instant) override;
    engine::Routine HidePanelCR(float p_delay, bool p_instant) override;
    void OnHideFinished() override;

    void Init() {}
    void OnClickTabBtn(int _tabIndex);
    void OnClickLeftArrow();
    void OnClickRightArrow();
    void OnClickRandomUnlock();
    void OnClickFreeMoneyRV();
    void GainMoney();
    void OnClickHomeBtn();
    void OnClickOnVIPItemOpenVIPPopup();
    void UpdatePageOnVIPPurchased();
    void SetCanClickFromButtons(bool canClick) { SetCanClick(canClick); }
    void RestartFxPreview() { m_fxTimer = 0.f; }
    void OnEquipUpdateInstantiatedPreviewItem(const UnlockableContent& _content) {
        UpdateInstantiatedPreviewItem(_content, true);
    }
    void ItemUnlockPClaimRV(AdsManagement::RewardedVideoEvent adEvent);

    int currentTabIndex() const { return m_currentTabIndex; }
    int currentPageIndex() const { return m_currentPageIndex; }
    int currentTabPageCount() const { return m_currentTabPageCount; }
    int currentPrice() const { return m_currentPrice; }
    const std::vector<engine::Ref<SkinBtn>>& skinBtns() const { return m_skinBtns; }
    const std::vector<engine::Ref<ShopTabBtn>>& tabBtns() const { return m_tabBtns; }
    const ShopTabContent& tabContent(int tab) const {
        return m_shopTabContentArray.at(static_cast<std::size_t>(tab));
    }
    engine::Object* previewInstance(int tab) const;
    engine::Object* turnedNode() const { return m_currentRotTfm.get(); }

  private:
    void CreateAndShowPage(int tabIndex);
    void CreateSkinButtons();
    void CreateRow(const std::vector<const UnlockableContent*>& items, engine::RectTransform* parent,
                   int from, int to, const std::string& prefix, const char* suffix);
    void DestroyBtns();
    void UpdateRndBtnStatus();
    void UpdateTabBtn();
    void UpdatePagePoints();
    void ResetPreviewRotAndActiveGOs();
    void UpdateInstantiatedPreviewItem(const UnlockableContent& _content, bool playEquipFX);
    void ReplaceCam(bool p_instant);
    void ResizePreviewImg();
    void UpdateVIPTab();
    void DestroyPreviews();
    engine::Routine TabLayoutCR();
    engine::Routine FxPreviewCR();
    engine::Object* Spawn(const UnlockableContent& content, engine::Object& parent);
    UnlockableContentInstantiationType InstantiationType(int tab) const;
    engine::Object* Node(const std::vector<engine::Ref<engine::Object>>& nodes, int index) const;

    engine::Tween m_camPosTween;
    engine::Tween m_camRotTween;
    engine::Ref<engine::Object> m_currentRotTfm;
    engine::Vec3 m_manuallyRotation{0.f};
    float m_currentBlocRotTimer = 0.f;
    std::vector<engine::Ref<ShopTabBtn>> m_tabBtns;
    std::vector<engine::Ref<SkinBtn>> m_skinBtns;
    int m_currentTabIndex = 0;
    int m_currentPageIndex = 0;
    int m_currentTabPageCount = 0;
    int m_currentPrice = 0;
    std::vector<engine::Ref<engine::Object>> m_notOnCharacterItemPreviewGOArray;
    bool m_fxCoroutineActive = false;
    float m_fxTimer = 0.f;
    const UnlockableContent* m_currentSelectedFx = nullptr;
    std::vector<ShopTabContent> m_shopTabContentArray;
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Zorvan::Scene::MainScene::UI
