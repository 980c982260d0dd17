/*
 * Turns the locale holder's state into the marked card and the user's taps into calls on the
 * holder. A tap does not touch the list directly: `select` changes the holder, whose signal leads
 * to `followHolder`, which updates the list and announces the change. The layout values are
 * computed from the grid width on each read.
 */
#include "features/language/language_selection_view_model.h"

#include "shared/utils/followed_source.h"
#include "state/app_locale_notifier.h"

#include <cmath>

LanguageSelectionViewModel::LanguageSelectionViewModel(QObject* parent) : QObject(parent) {}

LanguageSelectionViewModel::LanguageSelectionViewModel(AppLocaleNotifier& localeHolder, bool isFirstRun,
                                                       QObject* parent)
    : QObject(parent), _isFirstRun(isFirstRun) {
    setLocaleHolder(&localeHolder);
}

int LanguageSelectionViewModel::columnsFor(double width) {
    if (width >= 680) {
        return 3;
    }
    return width >= 440 ? 2 : 1;
}

double LanguageSelectionViewModel::cardWidthFor(double width) {
    const int columns = columnsFor(width);
    // A width of 700 gives three columns: 700 less 24 of spacing is 676, a third of it 225.33, so
    // 225; the row then takes 699. A width too small for a card gives 0, not a negative number.
    return std::max(0.0, std::floor((width - cardSpacing() * (columns - 1)) / columns));
}

void LanguageSelectionViewModel::setLocaleHolder(AppLocaleNotifier* holder) {
    followSourceSignal(_localeHolder, holder, this, &AppLocaleNotifier::changed,
                       &LanguageSelectionViewModel::localeHolderChanged, &LanguageSelectionViewModel::followHolder);
}

void LanguageSelectionViewModel::setFirstRun(bool isFirstRun) {
    if (isFirstRun != _isFirstRun) {
        _isFirstRun = isFirstRun;
        emit isFirstRunChanged();
    }
}

void LanguageSelectionViewModel::setGridWidth(double width) {
    if (width != _gridWidth) {
        _gridWidth = width;
        emit layoutChanged();
    }
}

// Without a holder, English is shown as current.
void LanguageSelectionViewModel::followHolder() {
    const AppLocaleOption option = _localeHolder ? _localeHolder->option() : AppLocaleOption::english;
    if (option != _options.current()) {
        // The list comes first, since `current` reads its value from there.
        _options.setCurrent(option);
        emit currentChanged();
    }
}

void LanguageSelectionViewModel::select(AppLocaleOption option) {
    // The second argument is false on the first start, which leaves the setup unconfirmed.
    if (_localeHolder) {
        // Not awaited: the holder changes the language before it starts storing it.
        _localeHolder->setLocale(option, !_isFirstRun);
    }
}

void LanguageSelectionViewModel::continueFirstRun() {
    if (_localeHolder && !_handedOver) {
        // Not reset anywhere, so one view model continues at most once.
        _handedOver = true;
        storeAndContinue();
    }
}

QCoro::Task<> LanguageSelectionViewModel::storeAndContinue() {
    // The page may close while the language is being stored.
    const QPointer<LanguageSelectionViewModel> self(this);
    co_await _localeHolder->setLocale(current(), true);
    if (self) {
        emit continued();
    }
}
