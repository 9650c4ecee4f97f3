#include "LentAnswers.h"

#include <pthread.h>

#include <algorithm>

namespace zembrix {
namespace standin {

Borrower::~Borrower() {
    for (const auto& noted : books) {
        if (const std::shared_ptr<LentBook> book = noted.lock()) book->GiveBack(this);
    }
}

void Borrower::End(void* borrower) noexcept { delete static_cast<Borrower*>(borrower); }

Borrower* Borrower::OfThisThread() noexcept {
    // A key's destructor runs as each thread ends, on threads of the SDK and of the JVM alike, and
    // not at the process's exit: the key is a plain value, made once and never destroyed.
    struct ThreadKey {
        bool made;
        pthread_key_t key;
    };
    static const ThreadKey key = [] {
        ThreadKey made{};
        made.made = pthread_key_create(&made.key, &Borrower::End) == 0;
        return made;
    }();
    if (!key.made) return nullptr;
    if (void* own = pthread_getspecific(key.key)) return static_cast<Borrower*>(own);
    auto* made = new (std::nothrow) Borrower;
    if (made == nullptr) return nullptr;
    if (pthread_setspecific(key.key, made) != 0) {
        delete made;
        return nullptr;
    }
    return made;
}

bool Borrower::Note(std::weak_ptr<LentBook> book) noexcept {
    try {
        if (books.size() >= pruneAt) {
            books.erase(std::remove_if(books.begin(), books.end(),
                                       [](const std::weak_ptr<LentBook>& noted) { return noted.expired(); }),
                        books.end());
            pruneAt = std::max(kFirstPrune, 2 * books.size());
        }
        books.push_back(std::move(book));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace standin
} // namespace zembrix
