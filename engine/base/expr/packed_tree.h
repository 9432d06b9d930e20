#pragma once

#include "engine/base/bytes.h"
#include "engine/base/expr/token.h"

// The form in which an expression travels between client and server.
namespace dovudu {

// Peers up to engine version 4.05 number the token types differently.
enum class TokenNumbering { Current, Older };

Bytes PackExpressionTokens(const TDOVUDUExprToken& tree, TokenNumbering numbering = TokenNumbering::Current);

// No bytes give no tree. Whatever is returned is safe to evaluate; a damaged image raises DOVUDU_INVALIDFILTER.
ExprTree UnpackExpressionTokens(ConstByteSpan packed, TokenNumbering numbering = TokenNumbering::Current);

}  // namespace dovudu
