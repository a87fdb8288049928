// The web view delegate passes its own web view's finished loading to a counted observer.

#include "GUI/gui_WebViewDelegate.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace
{
class WebView_t : public gui::WebView_t
{
public:
    QObject* webView() const override { return &mView; }
    mutable QObject mView;
};

class Observer_t : public gui::WebViewObserverIntf_t
{
public:
    explicit Observer_t(int& deleted) : mDeleted(deleted) {}
    ~Observer_t() override { ++mDeleted; }
    void WebViewDidFinishLoading(gui::WebView_t* webView) override { loaded.push_back(webView); }

    std::vector<gui::WebView_t*> loaded;

private:
    int& mDeleted;
};

TEST(WebViewDelegate, TellsItsObserverAboutItsOwnWebViewOnly)
{
    int deleted = 0;
    WebView_t page;
    WebView_t other;
    auto* observer = new Observer_t(deleted);
    auto delegate = std::make_unique<gui::GUIWebViewDelegate>(
        &page, glo::SmartPtr_t<gui::WebViewObserverIntf_t>(observer));
    EXPECT_EQ(observer, delegate->observer());
    gui::PostWebViewProgressFinished(other.webView());
    EXPECT_TRUE(observer->loaded.empty());
    gui::PostWebViewProgressFinished(page.webView());
    EXPECT_EQ(std::vector<gui::WebView_t*>{&page}, observer->loaded);
    EXPECT_EQ(0, deleted);
    delegate.reset();
    EXPECT_EQ(1, deleted) << "the delegate held the last reference";
}

TEST(WebViewDelegate, AnEmptyObserverIgnoresFinishedLoading)
{
    WebView_t page;
    const gui::GUIWebViewDelegate delegate(&page, glo::SmartPtr_t<gui::WebViewObserverIntf_t>());
    EXPECT_EQ(nullptr, delegate.observer());
    gui::PostWebViewProgressFinished(page.webView());
}

TEST(WebViewDelegate, DestroyingTheDelegateKeepsAnObserverHeldElsewhere)
{
    int deleted = 0;
    WebView_t page;
    const glo::SmartPtr_t<gui::WebViewObserverIntf_t> held(new Observer_t(deleted));
    std::make_unique<gui::GUIWebViewDelegate>(&page, held).reset();
    EXPECT_EQ(0, deleted);
    gui::PostWebViewProgressFinished(page.webView());
    EXPECT_TRUE(static_cast<Observer_t*>(held.Get())->loaded.empty()) << "no longer listening";
}
} // namespace
