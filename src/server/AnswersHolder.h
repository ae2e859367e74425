#pragma once

#include "ReadAnswers.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace server {

// The read answers now in force. Readers keep their own copy of the pointer and only look at
// the generation number on each request, so the hot path touches no shared reference count.
class AnswersHolder {
public:
    void Set(std::shared_ptr<const ReadAnswers> answers)
    {
        std::lock_guard lock(m_mutex);
        m_current = std::move(answers);
        m_generation.fetch_add(1, std::memory_order_release);
    }

    std::shared_ptr<const ReadAnswers> Get() const
    {
        std::lock_guard lock(m_mutex);
        return m_current;
    }

    // Brings a reader's copy up to date when the answers changed since it was taken.
    void Refresh(std::shared_ptr<const ReadAnswers>& copy, std::uint64_t& seen) const
    {
        const std::uint64_t now = m_generation.load(std::memory_order_acquire);
        if (copy && seen == now)
            return;
        std::lock_guard lock(m_mutex);
        copy = m_current;
        seen = m_generation.load(std::memory_order_relaxed);
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const ReadAnswers> m_current;
    std::atomic<std::uint64_t> m_generation{0};
};

} // namespace server
