/*
 * Keeps a process-wide list of live delegates, which the constructor joins and the destructor
 * leaves. A post walks that list, and each delegate calls its observer only if the post names its
 * own web view.
 */
#include "GUI/gui_WebViewDelegate.h"

#include <algorithm>
#include <vector>

namespace gui
{
namespace
{
std::vector<GUIWebViewDelegate*>& Listeners()
{
    static std::vector<GUIWebViewDelegate*> theListeners;
    return theListeners;
}
} // namespace

void PostWebViewProgressFinished(const QObject* webView)
{
    // A listener may go while it is told.
    const std::vector<GUIWebViewDelegate*> listeners = Listeners();
    for (GUIWebViewDelegate* listener : listeners)
    {
        // The copy may hold a delegate destroyed during this round, so the live list is asked
        // before each call. One added meanwhile waits for the next post.
        if (std::find(Listeners().begin(), Listeners().end(), listener) != Listeners().end())
            listener->webViewDidFinishLoading(webView);
    }
}

GUIWebViewDelegate::GUIWebViewDelegate(WebView_t* webView,
                                       const glo::SmartPtr_t<WebViewObserverIntf_t>& observer)
    : mWebView(webView)
{
    mObserver.Set(observer.Get());
    Listeners().push_back(this);
}

GUIWebViewDelegate::~GUIWebViewDelegate()
{
    std::erase(Listeners(), this);
}

void GUIWebViewDelegate::webViewDidFinishLoading(const QObject* webView)
{
    if (mWebView != nullptr && webView == mWebView->webView() && mObserver.Get() != nullptr)
        mObserver->WebViewDidFinishLoading(mWebView);
}
} // namespace gui
