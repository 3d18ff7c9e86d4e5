/*
 * Drops the dismissed guide messages and keeps the rest in their order.
 */
#include "client/guide_queue.h"

#include <algorithm>

void GuideQueue::retireDone() {
    messages_.erase(std::remove_if(messages_.begin(), messages_.end(), [](const GuideMessage& m) { return m.done; }),
                    messages_.end());
}
