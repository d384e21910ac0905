// The words looked up in the thesaurus window, newest first, each once.
// Until a word is looked up the list holds only its placeholder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class MQThesaurusHistory {
public:
    explicit MQThesaurusHistory(std::string placeholder) : mPlaceholder(std::move(placeholder)) { Clear(); }

    // A lone carriage return is no word and is not kept.
    void Add(const std::string& word);
    void Clear();
    const std::vector<std::string>& GetItems() const { return mItems; }
    bool HoldsOnlyThePlaceholder() const { return mItems.size() == 1 && mItems.front() == mPlaceholder; }

private:
    std::string mPlaceholder;
    std::vector<std::string> mItems;
};

// The phrase a click in the thesaurus results picks: the stretch around the
// caret between line ends, commas and colons, without its leading blanks and
// punctuation. A caret at the end of the text reads the character before it.
std::string SelectWordOnMouseDown(const std::string& text, std::size_t caret);
