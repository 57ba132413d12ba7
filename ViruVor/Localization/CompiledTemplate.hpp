#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

class GraphemeBoundaries;

// One translated pattern: an English source with placeholders "{0}", "{1}", ... and its
// translation, which holds the same placeholders in any order and number. Counts are in
// user-perceived characters.
class CompiledTemplate {
public:
    // None when the source has no "{0}" or its literal text is shorter than two characters.
    // Placeholders count only in ascending order from "{0}": a "{1}" before "{0}" is literal.
    static std::optional<CompiledTemplate> compile(std::string_view source, std::string_view target);

    // The translation of `text` when it has the source's shape, with each captured run put in
    // place of its placeholder.
    std::optional<std::string> apply(std::string_view text) const;
    // The same with the text's characters already measured, for trying many templates on one text.
    std::optional<std::string> apply(std::string_view text, const GraphemeBoundaries& boundaries) const;

    // The source cut at its placeholders: placeholderCount() + 1 pieces, possibly empty.
    const std::vector<std::string>& sourceLiterals() const { return m_sourceLiterals; }
    std::size_t placeholderCount() const { return m_sourceLiterals.size() - 1; }
    const std::string& targetTemplate() const { return m_targetTemplate; }
    // Characters in all source literals together; at least 2.
    std::size_t literalWeight() const { return m_literalWeight; }

private:
    CompiledTemplate(std::vector<std::string> sourceLiterals, std::string targetTemplate, std::size_t literalWeight);

    std::string fill(const std::vector<std::string_view>& captures) const;

    std::vector<std::string> m_sourceLiterals;
    std::string m_targetTemplate;
    std::size_t m_literalWeight;
};

} // namespace dovu
