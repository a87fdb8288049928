#pragma once
// Tells an observer when one web view has finished loading. The kit has no web engine:
// WebView_t wraps whatever object shows the page, and the code that drives it posts
// gui::PostWebViewProgressFinished with that object when a page has loaded.

#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

class QObject;

namespace gui
{
class WebView_t
{
public:
    virtual ~WebView_t() = default;
    // The object that shows the page; the finished-loading posts name it.
    virtual QObject* webView() const = 0;
};

// Implemented by the delegate's clients; deleted when the last counted reference goes.
class WebViewObserverIntf_t : public glo::RefCounter_t
{
public:
    virtual void WebViewDidFinishLoading(WebView_t* webView) = 0;
};

// Every live delegate hears it; each answers only for its own web view. Main thread only.
void PostWebViewProgressFinished(const QObject* webView);

class GUIWebViewDelegate
{
public:
    // The wrapper is not owned; the observer (empty for none) gains a counted reference.
    GUIWebViewDelegate(WebView_t* webView, const glo::SmartPtr_t<WebViewObserverIntf_t>& observer);
    ~GUIWebViewDelegate();
    GUIWebViewDelegate(const GUIWebViewDelegate&) = delete;
    GUIWebViewDelegate& operator=(const GUIWebViewDelegate&) = delete;

    WebViewObserverIntf_t* observer() const { return mObserver.Get(); }
    // A finished-loading post: passed on when it names the wrapper's web view.
    void webViewDidFinishLoading(const QObject* webView);

private:
    glo::SmartPtr_t<WebViewObserverIntf_t> mObserver;
    WebView_t* mWebView;
};
} // namespace gui
