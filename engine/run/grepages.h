// The run's preview pages as the report's device changes.
#pragma once

struct GreEngineContext;

// Drops the cached preview pages and renders the current page again.
void GreDiscardPagesAndRender(GreEngineContext* ctx);
