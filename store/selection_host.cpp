/*
 * Holds one plain pointer to the host without owning it; null means that no host is installed.
 */
#include "store/selection_host.h"

namespace {
SelectionHost* g_selectionHost = nullptr;
} // namespace

SelectionHost* GetSelectionHost() {
    return g_selectionHost;
}

void SetSelectionHost(SelectionHost* host) {
    g_selectionHost = host;
}

void MarkSelectionTreeStale() {
    if (g_selectionHost)
        g_selectionHost->MarkTreeStale();
}
