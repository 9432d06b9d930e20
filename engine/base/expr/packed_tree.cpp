/*
 * Writes an expression tree as a flat run of length-prefixed items and rebuilds it from them.
 * Packer emits a node's data, reserves its offsets, then recurses into left, right and arguments,
 * filling in each offset when the position becomes known. Unpacker consumes the bytes strictly in
 * that order, so the two sides must change together. It checks lengths before reading, and the
 * shape of a node once its children exist; a failed check raises an error instead of returning
 * part of a tree.
 */
#include "engine/base/expr/packed_tree.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/errors.h"
#include "engine/base/expr/eval/functions.h"
#include "engine/base/text/strings.h"

// A node is 19 items, each a 4-byte length and that many bytes. Its left subtree, its right subtree and its arguments
// follow it. The node ends with their offsets from the root, which a reader takes only as marks of presence.
namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

// Indexed by the current token type, with the older number as the entry. Packer looks it up
// directly and Unpacker searches it backwards, so entries must stay distinct and follow the order
// of the enumeration.
constexpr std::array<Byte, etFUNC + 1> kOlderTokenTypes{0, 1, 2, 3, 12, 4, 5, 6, 10};
constexpr std::size_t kLengthSize = sizeof(std::uint32_t);

// The record form of a node's value; the text of a string or a memo with its terminator.
Bytes PackValue(const Token& token) {
    const NativeValue& value = token.value;
    if (value.IsText()) {
        Bytes bytes(value.bytes.begin(), value.bytes.end());
        const bool terminated = value.dataType == DataType::String || value.IsMemo();
        const std::size_t declared = value.dataType == DataType::String ? value.dataSize : 0;
        // The larger of the two sizes wins, and the added bytes are zeros that serve as the
        // terminator. A String abc with dataSize 10 takes 10 bytes; with dataSize 3 it takes 4.
        bytes.resize(std::max(bytes.size() + terminated, declared));
        return bytes;
    }
    Bytes bytes(IsBytesType(value.dataType) ? value.dataSize : DefaultDataSize(value.dataType));
    if (!bytes.empty()) {
        value.Store(bytes.data());
    }
    return bytes;
}

class Packer {
public:
    explicit Packer(TokenNumbering numbering) : numbering_(numbering) {}

    Bytes Take() { return std::move(packed_); }

    void Pack(const Token& token) {
        PackData(token);
        // The offsets are not known until the children are written, so zeros hold their place.
        // What is kept is a position in the buffer, not a pointer, because the buffer may move as
        // it grows.
        const std::size_t leftOffsetAt = Number<std::int32_t>(0);
        const std::size_t rightOffsetAt = Number<std::int32_t>(0);
        Number<std::int32_t>(token.arguments.size());
        const std::size_t argumentsOffsetAt = Number<std::int32_t>(0);
        // A single child is passed as a span of one element, or of none when it is absent, so that
        // left, right and the argument list share one routine.
        PackChildren(leftOffsetAt, {&token.left, token.left ? 1U : 0U});
        PackChildren(rightOffsetAt, {&token.right, token.right ? 1U : 0U});
        PackChildren(argumentsOffsetAt, token.arguments);
    }

private:
    void PackData(const Token& token) {
        const Bytes value = PackValue(token);
        Item(AsBytes(token.literal));
        Number<Byte>(numbering_ == TokenNumbering::Older ? kOlderTokenTypes[token.tokenType] : Byte{token.tokenType});
        Number<Byte>(token.op);
        Number<Byte>(token.optimizeLevel);
        Item(AsBytes(token.fieldName));
        Number<std::int16_t>(token.fieldNumber);
        // This is the size of the packed form, not the node's own dataSize, and it must equal the
        // length of the item that follows or the reader refuses the node.
        Number<std::int32_t>(value.size());
        Item(value);
        Number<Byte>(token.value.isNull);
        Number<std::int32_t>(token.partialLength);
        Number<Byte>(token.caseInsensitive);
        Number<Byte>(token.descending);
        Number<Byte>(token.value.dataType);
        Number<Byte>(token.value.subType);
        Number<Byte>(token.value.decimals);
    }

    void PackChildren(std::size_t offsetAt, std::span<const ExprTree> children) {
        if (!children.empty()) {
            // The root begins at 0, so a child's offset is never 0 and a zero left in place means
            // that there is no child. For arguments the offset is that of the first one.
            WriteLE<std::int32_t>(&packed_[offsetAt], static_cast<std::int32_t>(packed_.size()));
        }
        for (const ExprTree& child : children) {
            Pack(*child);
        }
    }

    // Both return where the item's bytes lie.
    std::size_t Item(ConstByteSpan bytes) {
        // The position returned lies past the length field. In an empty buffer a 4-byte number has
        // its length at 0 and its bytes at 4, and it is 4 that Pack keeps for later.
        const std::size_t at = packed_.size() + kLengthSize;
        packed_.resize(at);
        WriteLE<std::uint32_t>(&packed_[at - kLengthSize], static_cast<std::uint32_t>(bytes.size()));
        packed_.insert(packed_.end(), bytes.begin(), bytes.end());
        return at;
    }

    // T has to be named by the caller, because it fixes the width of the item and Unpacker insists
    // on exactly that many bytes.
    template <typename T>
    std::size_t Number(auto value) {
        return Item(std::bit_cast<std::array<Byte, sizeof(T)>>(static_cast<T>(value)));
    }

    TokenNumbering numbering_;
    Bytes packed_;
};

// The counts include the tested value. LIKE has a pattern and perhaps an escape, IN needs at least
// one candidate, and BETWEEN has two bounds.
bool HasPredicateShape(const Token& token) {
    const std::size_t count = token.arguments.size();
    switch (token.op) {
        case eoLIKE:
        case eoNOTLIKE: return count == 2 || count == 3;
        case eoIN:
        case eoNOTIN: return count >= 2;
        case eoBETWEEN:
        case eoNOTBETWEEN: return count == 3;
        case eoSUBIN:
        case eoNOTSUBIN: return count == 2;
        default: return false;
    }
}

// Whether the node has the children that its operator reads.
bool HasValidShape(const Token& token) {
    const bool leaf = !token.left && !token.right;
    const bool pair = token.left && token.right && token.arguments.empty();
    switch (token.tokenType) {
        case etUNARY:
            return token.left && !token.right && (token.op == eoNOT || token.op == eoMINUS || token.op == eoPLUS);
        case etBINARY:
            // eoMOD is named by itself because it lies outside the run from eoADD to eoDIV.
            return pair && (IsComparison(token.op) || token.op == eoAND || token.op == eoOR || token.op == eoMOD ||
                            (token.op >= eoADD && token.op <= eoDIV));
        case etCOMPARE: return pair && (token.op == eoEQ || token.op == eoNE) && token.partialLength >= 0;
        case etEXTBINARY: return leaf && HasPredicateShape(token);
        case etFUNC: return leaf && HasValidArguments(token);
        case etFIELD:
        case etCONST: return leaf;
        // etNULL and etTUPLE end up here, as does a number that matches no type, so TokenType can
        // leave unknown codes to this check.
        default: return false;
    }
}

class Unpacker {
public:
    Unpacker(ConstByteSpan packed, TokenNumbering numbering) : rest_(packed), numbering_(numbering) {}

    ExprTree Unpack(int depth) {
        // Checked before anything is read, so nesting in the input cannot drive the recursion
        // deeper than the limit.
        Check(depth <= kMaxExpressionHeight);
        auto token = std::make_unique<Token>();
        UnpackData(*token);
        // These four items precede the bytes of the subtrees, so they must be read before the
        // first recursive call.
        const bool hasLeft = Number<std::int32_t>() != 0;
        const bool hasRight = Number<std::int32_t>() != 0;
        const auto argumentCount = Number<std::int32_t>();
        const bool hasArguments = Number<std::int32_t>() != 0;
        token->left = hasLeft ? Unpack(depth + 1) : nullptr;
        token->right = hasRight ? Unpack(depth + 1) : nullptr;
        // The count is taken on trust because it cannot do more than the input allows: a negative
        // one runs no rounds, and one that is too large fails in Take when the bytes run out.
        for (int i = 0; hasArguments && i < argumentCount; ++i) {
            token->arguments.push_back(Unpack(depth + 1));
        }
        Check(HasValidShape(*token));
        return token;
    }

private:
    static void Check(bool sound) {
        if (!sound) {
            RaiseError(DOVUDU_INVALIDFILTER, {.message = "invalid filter specified"});
        }
    }

    void UnpackData(Token& token) {
        token.literal = AsText(Item());
        token.tokenType = TokenType(Number<Byte>());
        token.op = TDOVUDUExprOperator{Number<Byte>()};
        token.optimizeLevel = TDOVUDUOptimizeLevel{Number<Byte>()};
        token.fieldName = AsText(Item());
        token.fieldNumber = Number<std::int16_t>();
        token.value.dataSize = Number<std::int32_t>();
        // The bytes come before the data type that tells how to read them, so the span is held
        // until the type is known.
        const ConstByteSpan value = Item();
        const bool isNull = Number<Byte>() != 0;
        token.partialLength = Number<std::int32_t>();
        token.caseInsensitive = Number<Byte>() != 0;
        token.descending = Number<Byte>() != 0;
        token.value.dataType = DataType{Number<Byte>()};
        token.value.subType = SubType{Number<Byte>()};
        token.value.decimals = Number<Byte>();
        // Comparing the size with the real length of the item also rules out negative sizes. It
        // has to precede UnpackValue, which relies on dataSize.
        Check(token.op <= eoLIST && token.optimizeLevel <= olFull && std::ssize(value) == token.value.dataSize);
        if (!isNull) {
            UnpackValue(value, token.value);
        }
    }

    static void UnpackValue(ConstByteSpan bytes, NativeValue& value) {
        if (value.IsText() || IsBytesType(value.dataType)) {
            const bool terminated = value.dataType == DataType::String || value.IsMemo();
            // Cutting at the terminator undoes the padding that PackValue added, so a String abc
            // sent as 10 bytes comes back with three characters. Other text and byte types keep
            // their full length, zeros included.
            value.SetBytes(terminated ? UpToTerminator(AsText(bytes)) : AsText(bytes));
        } else {
            // Load is given a bare pointer without a length, so the bytes that the type needs must
            // be shown to exist first.
            Check(value.dataSize >= DefaultDataSize(value.dataType));
            value.Load(bytes.data());
        }
    }

    TDOVUDUExprTokenType TokenType(Byte code) const {
        if (numbering_ == TokenNumbering::Older) {
            // A code that is not in the table gives the index one past etFUNC, which HasValidShape
            // later refuses.
            code = static_cast<Byte>(std::ranges::find(kOlderTokenTypes, code) - kOlderTokenTypes.begin());
        }
        return TDOVUDUExprTokenType{code};
    }

    ConstByteSpan Take(std::size_t count) {
        Check(count <= rest_.size());
        // The remainder is computed first, then stored in rest_, while exchange returns the old
        // span, whose first count bytes are the result. The check above keeps both cuts inside the
        // input.
        return std::exchange(rest_, rest_.subspan(count)).first(count);
    }

    ConstByteSpan Item() { return Take(ReadLE<std::uint32_t>(Take(kLengthSize).data())); }

    template <typename T>
    T Number() {
        const ConstByteSpan bytes = Item();
        Check(bytes.size() == sizeof(T));
        return ReadLE<T>(bytes.data());
    }

    // A view of the caller's buffer, shortened from the front by Take.
    ConstByteSpan rest_;
    TokenNumbering numbering_;
};

}  // namespace

Bytes PackExpressionTokens(const Token& tree, TokenNumbering numbering) {
    Packer packer(numbering);
    packer.Pack(tree);
    return packer.Take();
}

ExprTree UnpackExpressionTokens(ConstByteSpan packed, TokenNumbering numbering) {
    return packed.empty() ? nullptr : Unpacker(packed, numbering).Unpack(0);
}

}  // namespace dovudu
