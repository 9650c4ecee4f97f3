// What the getters of one owner answered, held for each thread that asked: an answer stays valid
// until the thread that got it asks the same owner again, or ends, or the owner goes, whichever
// thread edits the owner meanwhile. So what removal and replacement take away can be given back at
// once, unless a live thread's last answer still holds it, and a loop of replacements on one owner
// runs in flat memory, however many threads come and go. An owner holds one answer for each live
// thread that asked it, found in constant time.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZembrixCommon.h"

namespace zembrix {
namespace standin {

class Borrower;

// The answers of one owner, as a thread that holds one of them finds them when it ends.
class LentBook {
public:
    // Gives back what `borrower` holds here.
    virtual void GiveBack(const Borrower* borrower) noexcept = 0;

protected:
    ~LentBook() = default;
};

// The books in which one thread holds answers, made at its first answer. Its thread gives them
// back as it ends; the main thread's stay until their owners go, since nothing of this runs at exit.
class Borrower {
public:
    Borrower(const Borrower&) = delete;
    Borrower& operator=(const Borrower&) = delete;

    // The calling thread's; null when memory runs out.
    ZEMBRIX_API static Borrower* OfThisThread() noexcept;
    // Notes a book in which the thread holds an answer now; false, having noted nothing, when
    // memory runs out.
    ZEMBRIX_API bool Note(std::weak_ptr<LentBook> book) noexcept;

private:
    Borrower() = default;
    ~Borrower();
    // What the thread's end runs.
    static void End(void* borrower) noexcept;

    // Books whose owners went are dropped whenever the list has doubled, so that a thread that
    // reads many short-lived owners keeps no more than twice those it holds answers in.
    static constexpr std::size_t kFirstPrune = 8;

    std::vector<std::weak_ptr<LentBook>> books;
    std::size_t pruneAt = kFirstPrune;
};

template <typename Hold>
class LentAnswers {
public:
    LentAnswers() = default;
    LentAnswers(const LentAnswers&) = delete;
    LentAnswers& operator=(const LentAnswers&) = delete;
    ~LentAnswers() {
        if (book != nullptr) book->Close();
    }

    // Holds `answer` for the calling thread in place of what it held before; false, having changed
    // nothing, when memory runs out for a thread's first answer: the getter then answers nothing.
    // The owner's lock is held.
    bool Lend(Hold answer) noexcept {
        Borrower* borrower = Borrower::OfThisThread();
        if (borrower == nullptr) return false;
        if (book == nullptr) {
            try {
                book = std::make_shared<Book>();
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        return book->Lend(*borrower, book, std::move(answer));
    }

private:
    // Outlives the owner while a thread that ends gives its answer back. Holds are let go once its
    // lock is left.
    class Book final : public LentBook {
    public:
        bool Lend(Borrower& borrower, const std::shared_ptr<Book>& self, Hold answer) noexcept {
            Hold replaced;
            std::lock_guard<std::mutex> lock(mutex);
            const auto found = held.find(&borrower);
            if (found != held.end()) {
                replaced = std::exchange(found->second, std::move(answer));
                return true;
            }
            // Noted with the thread first, so that no answer here outlives its thread.
            if (!borrower.Note(self)) return false;
            try {
                held.emplace(&borrower, std::move(answer));
            } catch (const std::bad_alloc&) {
                return false;
            }
            return true;
        }

        void GiveBack(const Borrower* borrower) noexcept override {
            Hold returned;
            std::lock_guard<std::mutex> lock(mutex);
            const auto found = held.find(borrower);
            if (found == held.end()) return;
            returned = std::move(found->second);
            held.erase(found);
        }

        void Close() noexcept {
            std::unordered_map<const Borrower*, Hold> taken;
            std::lock_guard<std::mutex> lock(mutex);
            held.swap(taken);
        }

    private:
        std::mutex mutex;
        std::unordered_map<const Borrower*, Hold> held;
    };

    std::shared_ptr<Book> book;
};

// A counted reference on one item, element or unit, given back when the hold goes.
template <typename Object>
class CountedHold {
public:
    CountedHold() noexcept = default;
    explicit CountedHold(Object* object) noexcept : object(object) {
        if (object != nullptr) object->Retain();
    }
    CountedHold(CountedHold&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    CountedHold& operator=(CountedHold&& other) noexcept {
        if (this != &other) {
            if (object != nullptr) object->Release();
            object = std::exchange(other.object, nullptr);
        }
        return *this;
    }
    CountedHold(const CountedHold&) = delete;
    CountedHold& operator=(const CountedHold&) = delete;
    ~CountedHold() {
        if (object != nullptr) object->Release();
    }

private:
    Object* object = nullptr;
};

} // namespace standin
} // namespace zembrix
