// The page waiting for the browser's document, and the browser's events as our site passes
// them on: the document-complete event and the navigation with its address and cancel flag.
#include "config/html_window/browser_site.h"
#include "config/html_window/page_load_retry.h"

#include <exdispid.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Outcome = PageLoadRetry::Outcome;

// The callback fails until the attempt number equals documentAtAttempt, and Try runs once per
// listed outcome. With {3, 3} attempts 1 and 2 return E_FAIL and give Waiting, attempt 3 returns
// S_OK and gives Loaded, and one more Try gives Idle. With {4, 3} the tries run out at attempt 3,
// one short of the document.
TEST(PageLoadRetryTest, ThePageLoadsOnTheFirstAttemptThatFindsTheDocument) {
    struct Case {
        int documentAtAttempt; // 0: never
        int tries;
        std::vector<Outcome> outcomes;
    };
    const Case cases[] = {
        {1, 3, {Outcome::Loaded, Outcome::Idle}},
        {3, 3, {Outcome::Waiting, Outcome::Waiting, Outcome::Loaded, Outcome::Idle}},
        {0, 3, {Outcome::Waiting, Outcome::Waiting, Outcome::GaveUp, Outcome::Idle}},
        {0, 0, {Outcome::GaveUp, Outcome::Idle}}, // at least one attempt
        {4, 3, {Outcome::Waiting, Outcome::Waiting, Outcome::GaveUp, Outcome::Idle}},
    };
    for (const Case& c : cases) {
        PageLoadRetry retry;
        retry.Start(L"<p>Page</p>", c.tries);
        int attempts = 0;
        std::vector<CString> loaded;
        for (size_t i = 0; i < c.outcomes.size(); ++i) {
            Outcome outcome = retry.Try([&](const CString& text) {
                ++attempts;
                if (attempts != c.documentAtAttempt)
                    return E_FAIL;
                loaded.push_back(text);
                return S_OK;
            });
            EXPECT_EQ(outcome, c.outcomes[i])
                << "document at " << c.documentAtAttempt << ", step " << i;
        }
        // The lists end with Idle, so the entry before it tells how the wait ended; a new case
        // needs at least two outcomes for this index.
        const bool gaveUp = c.outcomes[c.outcomes.size() - 2] == Outcome::GaveUp;
        EXPECT_EQ(loaded.size(), gaveUp ? 0u : 1u);
        EXPECT_STREQ(retry.TakeText(), gaveUp ? L"<p>Page</p>" : L"")
            << "only a page that never loaded goes back to the caller";
        EXPECT_FALSE(retry.IsWaiting());
    }
}

TEST(PageLoadRetryTest, AnAttemptFromInsideTheLoadAndOneAfterACancelDoNothing) {
    PageLoadRetry retry;
    retry.Start(L"<p>Page</p>", 5);
    int attempts = 0;
    // Starts at a value the check below rejects, so an inner Try that never ran would fail the
    // test.
    Outcome inner = Outcome::Loaded;
    // The inner Try returns Idle without calling its callback, which keeps attempts at 1. The
    // outer callback then fails with tries left out of 5, so the outer result is Waiting.
    Outcome outer = retry.Try([&](const CString&) {
        ++attempts;
        // Loading completes a document, whose event comes back while the load runs.
        inner = retry.Try([&](const CString&) {
            ++attempts;
            return S_OK;
        });
        return E_FAIL;
    });
    EXPECT_EQ(inner, Outcome::Idle);
    EXPECT_EQ(outer, Outcome::Waiting);
    EXPECT_EQ(attempts, 1);

    // Tries are still left here, so the Idle that follows comes from the cancel and not from a
    // used-up count.
    retry.Cancel();
    EXPECT_EQ(retry.Try([&](const CString&) {
        ++attempts;
        return S_OK;
    }),
              Outcome::Idle);
    EXPECT_EQ(attempts, 1);
}

// An owner that records what the site passes on.
class RecordingOwner : public BrowserSiteOwner {
public:
    HWND SiteWindow() const override { return nullptr; }
    BOOL OnAmbientProperty(DISPID, VARIANT*) override { return FALSE; }
    void OnBeforeNavigate2(const CString& url, bool& cancel) override {
        urls.push_back(url);
        cancel = cancelNext;
    }
    void OnDocumentComplete() override { ++documentsComplete; }

    std::vector<CString> urls;
    bool cancelNext = false;
    int documentsComplete = 0;
};

// Raises BeforeNavigate2 on the sink as the control does: seven arguments, last first, the
// address as a variant by reference and the cancel flag as a bool by reference.
VARIANT_BOOL RaiseBeforeNavigate(IDispatch* sink, const wchar_t* url) {
    VARIANT address;
    ::VariantInit(&address);
    // The variant owns the string and args[5] merely points at it, so it must live through Invoke
    // and is cleared once afterwards.
    address.vt = VT_BSTR;
    address.bstrVal = ::SysAllocString(url);
    // Starts false, so a true result can only have been written by the sink.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[7];
    for (VARIANT& arg : args)
        ::VariantInit(&arg);
    // With the order reversed, parameter n of seven sits at index 7 - n: the cancel flag, the
    // seventh, at 0 and the address, the second, at 5. The others stay VT_EMPTY.
    args[0].vt = VT_BYREF | VT_BOOL;
    args[0].pboolVal = &cancel;
    args[5].vt = VT_BYREF | VT_VARIANT;
    args[5].pvarVal = &address;
    DISPPARAMS params = {args, nullptr, 7, 0};
    sink->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                 nullptr);
    ::VariantClear(&address);
    return cancel;
}

// Both arguments stay empty, since the owner's callback takes none and just counts.
void RaiseDocumentComplete(IDispatch* sink) {
    VARIANT args[2];
    for (VARIANT& arg : args)
        ::VariantInit(&arg);
    DISPPARAMS params = {args, nullptr, 2, 0};
    sink->Invoke(DISPID_DOCUMENTCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                 nullptr);
}

TEST(BrowserSiteTest, TheControlsEventsReachTheOwnerUntilItDetaches) {
    RecordingOwner owner;
    auto* site = new BrowserSite(&owner);
    IDispatch* sink = site->EventSink();

    owner.cancelNext = true;
    EXPECT_EQ(RaiseBeforeNavigate(sink, L"app:close"), VARIANT_TRUE);
    owner.cancelNext = false;
    EXPECT_EQ(RaiseBeforeNavigate(sink, L"res:page.html"), VARIANT_FALSE);
    ASSERT_EQ(owner.urls.size(), 2u);
    EXPECT_STREQ(owner.urls[0], L"app:close");
    EXPECT_STREQ(owner.urls[1], L"res:page.html");

    RaiseDocumentComplete(sink);
    EXPECT_EQ(owner.documentsComplete, 1);

    // With cancelNext set again, a flag that stays VARIANT_FALSE and unchanged counts show that
    // the owner is no longer called.
    site->Detach();
    owner.cancelNext = true;
    EXPECT_EQ(RaiseBeforeNavigate(sink, L"app:close"), VARIANT_FALSE);
    RaiseDocumentComplete(sink);
    EXPECT_EQ(owner.urls.size(), 2u);
    EXPECT_EQ(owner.documentsComplete, 1);
    // The sink is still used after Detach, so the reference from new is held until the last event
    // has been raised.
    site->Release();
}

} // namespace
