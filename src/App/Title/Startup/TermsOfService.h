#pragma once
// The player's agreement to the terms of service: the version of the terms last
// agreed to, kept in the preferences ("AGREEMENT"), and the terms dialog. Raising
// TermsVersion makes every player agree again; a new user starts with an empty
// store and is asked again.
//
// The dialog closes only through a choice: closed any other way (a touch outside
// its window, the back key) it opens again, so the title flow always goes on.
//
// Main thread only.

#include <functional>

class TermsOfService {
public:
    // The current terms.
    static constexpr int TermsVersion = 1;

    // The stored version, 0 when none is stored.
    int LatestAgreedTermsVersion() const;
    // Stores the version and saves the store.
    void SetLatestAgreedTermsVersion(int value);
    // The stored version is the current one or later.
    bool IsAgreed() const;
    void AgreeToLatestTerms();

    // Opens the terms dialog with the opening sound. Agreeing stores the current
    // version, then runs onClose(true); declining runs onClose(false) and stores
    // nothing.
    void OpenModal(std::function<void(bool isAgreed)> onClose);
};
