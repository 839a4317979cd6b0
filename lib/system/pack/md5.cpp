// MD5 through OpenSSL's libcrypto. The one-shot low-level calls keep the state in the
// caller's context, so nothing is allocated and a context that is never finished leaks
// nothing.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include <new>

#include "lib/system/pack/pack.h"

static_assert(sizeof(MD5_CTX) <= sizeof(S_Md5Context::aucState), "MD5 state fits the context");
static_assert(alignof(MD5_CTX) <= alignof(S_Md5Context), "MD5 state alignment");
static_assert(MD5_DIGEST_LENGTH == kMd5DigestBytes, "MD5 digest size");

static MD5_CTX* Md5State(S_Md5Context* psContext)
{
    return std::launder(reinterpret_cast<MD5_CTX*>(psContext->aucState));
}

void MD5Init(S_Md5Context* psContext)
{
    if (psContext == NULL)
        return;
    MD5_Init(new (psContext->aucState) MD5_CTX);
}

void MD5Update(S_Md5Context* psContext, const void* pData, size_t uLength)
{
    if (psContext == NULL || (pData == NULL && uLength != 0))
        return;
    MD5_Update(Md5State(psContext), pData, uLength);
}

void MD5Final(uint8_t aucDigest[kMd5DigestBytes], S_Md5Context* psContext)
{
    if (psContext == NULL || aucDigest == NULL)
        return;
    MD5_Final(aucDigest, Md5State(psContext));
}
